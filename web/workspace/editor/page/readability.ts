// Readability figures of the loaded scene; none for blank text.
import { countWords } from '../core';

export interface Readability {
  readingTime: number;
  avgSentence: number;
  uniqueRatio: number;
}

export function readabilityOf(text: string): Readability | null {
  const words = countWords(text);
  if (words === 0) return null;
  // A piece that is only white space (after the last full stop) is no sentence.
  const sentences = text.split(/[.!?]+/u).filter((piece) => piece.trim() !== '').length;
  const distinct = new Set((text.toLowerCase().match(/\S+/gu) ?? []).map((w) => w)).size;
  return {
    readingTime: Math.max(1, Math.ceil(words / 200)),
    avgSentence: sentences === 0 ? 0 : Math.round(words / sentences),
    uniqueRatio: Math.round((distinct / Math.max(1, words)) * 100),
  };
}
