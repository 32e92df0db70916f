// The word difference of two paragraph texts, placed on the new text.
import { myersDiff } from './myers';

export interface WordDiff {
  /** [start, end) ranges of inserted text in the new text. */
  ins: Array<[number, number]>;
  /** Deleted text and the new-text position it stood at. */
  del: Array<[number, string]>;
}

/** Paragraphs longer than this are shown replaced whole: the diff's memory is the edit distance squared. */
export const MAX_WORD_TOKENS = 6000;

export function wordTokens(text: string): string[] {
  return text.split(/(\s+)/).filter((token) => token !== '');
}

/** Null when the paragraph is too long or too changed to compare word by word. */
export function wordDiff(before: string, after: string): WordDiff | null {
  if (before === after) return { ins: [], del: [] };
  const a = wordTokens(before);
  const b = wordTokens(after);
  if (a.length + b.length > MAX_WORD_TOKENS) return null;
  const parts = myersDiff(a, b);
  if (!parts) return null;
  const ins: WordDiff['ins'] = [];
  const del: WordDiff['del'] = [];
  // A deletion is placed where the walk stands in the new text when it is
  // met: an old-text position would drift by every earlier change of length.
  let at = 0;
  for (const part of parts) {
    const length = part.value.length;
    if (part.op === 'equal') at += length;
    else if (part.op === 'insert') {
      const last = ins[ins.length - 1];
      if (last && last[1] === at) last[1] = at + length;
      else ins.push([at, at + length]);
      at += length;
    } else {
      const last = del[del.length - 1];
      if (last && last[0] === at) last[1] += part.value;
      else del.push([at, part.value]);
    }
  }
  return { ins, del };
}
