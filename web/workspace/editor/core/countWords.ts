import type { SceneNode } from './sceneDocument';
import { docPlainText } from './docPlainText';

// Scripts written without spaces between words: each character counts as one
// word, as writers in those languages count, instead of one "word" per line.
const UNSPACED_CHAR = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}]/gu;

/** Runs of non-white-space characters; 0 for blank text. */
export function countWords(text: string | null | undefined): number {
  if (!text) return 0;
  let count = 0;
  const unspaced = text.match(UNSPACED_CHAR);
  if (unspaced) count += unspaced.length;
  const rest = unspaced ? text.replace(UNSPACED_CHAR, ' ') : text;
  const runs = rest.match(/\S+/gu);
  if (runs) count += runs.length;
  return count;
}

/** Words of a stored document node: blocks never fuse across their boundary. */
export function countDocWords(node: SceneNode | unknown): number {
  return countWords(docPlainText(node));
}
