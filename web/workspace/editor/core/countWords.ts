import type { SceneNode } from './sceneDocument';
import { docPlainText } from './docPlainText';

// Scripts written without spaces between words: each character counts as one
// word, as writers in those languages count, instead of one "word" per line.
const UNSPACED_CHAR = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}]/gu;
// The same class, without the global flag: a test that keeps no position between calls.
const HAS_UNSPACED = new RegExp(UNSPACED_CHAR.source, 'u');

/** The white space of a regular expression's `\s`, by UTF-16 code unit. */
function isWhiteSpace(code: number): boolean {
  return (
    code === 32 ||
    (code >= 9 && code <= 13) ||
    (code >= 0x80 &&
      (code === 0xa0 ||
        code === 0x1680 ||
        (code >= 0x2000 && code <= 0x200a) ||
        code === 0x2028 ||
        code === 0x2029 ||
        code === 0x202f ||
        code === 0x205f ||
        code === 0x3000 ||
        code === 0xfeff))
  );
}

/** Runs of non-white-space characters; 0 for blank text. */
export function countWords(text: string | null | undefined): number {
  if (!text) return 0;
  if (HAS_UNSPACED.test(text)) {
    const unspaced = text.match(UNSPACED_CHAR)?.length ?? 0;
    return unspaced + countRuns(text.replace(UNSPACED_CHAR, ' '));
  }
  return countRuns(text);
}

// Counted in place: the paragraph typed in is counted at every keystroke,
// and a list of its words would be made and dropped each time.
function countRuns(text: string): number {
  let count = 0;
  let inRun = false;
  for (let i = 0; i < text.length; i += 1) {
    const space = isWhiteSpace(text.charCodeAt(i));
    if (!space && !inRun) count += 1;
    inRun = !space;
  }
  return count;
}

/** Words of a stored document node: blocks never fuse across their boundary. */
export function countDocWords(node: SceneNode | unknown): number {
  return countWords(docPlainText(node));
}
