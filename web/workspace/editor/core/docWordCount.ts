import type { Node as PmNode } from '@tiptap/pm/model';
import { countWords } from './countWords';
import { pmNodePlainText } from './docPlainText';

// Editor documents share every untouched block with the previous version, so
// a count kept per block object makes a keystroke recount one paragraph
// instead of the whole scene.
const blockWords = new WeakMap<PmNode, number>();

function wordsOfBlock(block: PmNode): number {
  let count = blockWords.get(block);
  if (count === undefined) {
    count = countWords(pmNodePlainText(block));
    blockWords.set(block, count);
  }
  return count;
}

/**
 * Words of a live document, equal to `countWords(pmNodePlainText(doc))`:
 * top-level blocks are always separated by a line break there, so counting
 * them one by one never fuses or splits a word.
 */
export function docWordCount(doc: PmNode): number {
  let total = 0;
  doc.forEach((block) => {
    total += block.isText ? countWords(block.text) : wordsOfBlock(block);
  });
  return total;
}
