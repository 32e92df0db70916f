// From a word's place among all filtered words of the prose to the scene and
// character where it begins.
import { forEachFilteredWord } from './words';

export interface QualifyingText {
  sceneId: string;
  /** How many filtered words the text holds. */
  wordCount: number;
}

export interface WordPlace {
  sceneId: string;
  /** The word's index among the filtered words of that text. */
  wordIndex: number;
}

/** The text that holds the `offset`-th filtered word, counting the texts in the order of the analysis. */
export function placeOfWord(texts: readonly QualifyingText[], offset: number): WordPlace | null {
  let before = 0;
  for (const text of texts) {
    if (offset < before + text.wordCount) return { sceneId: text.sceneId, wordIndex: offset - before };
    before += text.wordCount;
  }
  return null;
}

/**
 * Where the `wordIndex`-th filtered word begins in the plain text: its
 * white-space separated parts are walked, each counting the filtered words it
 * yields, and the word is then found inside its part.
 */
export function charOffsetOfWord(plainText: string, wordIndex: number): number {
  let seen = 0;
  for (const part of plainText.matchAll(/\S+/gu)) {
    const starts: number[] = [];
    forEachFilteredWord(part[0], (_word, start) => starts.push(start));
    if (wordIndex < seen + starts.length) return part.index + starts[wordIndex - seen];
    seen += starts.length;
  }
  return 0;
}
