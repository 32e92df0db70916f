// Readability of prose: the Flesch figures and a few ratios of one text, their
// mean over many, and the ease band of a score.
import { clamp, mean, percent, roundTo } from './stats';
import { sentences, wordTokens } from './words';

export interface ReadabilityResult {
  fleschReadingEase: number;
  fleschKincaidGrade: number;
  avgSentenceLength: number;
  avgWordLength: number;
  passiveVoiceRatio: number;
  uniqueWordsRatio: number;
  type3PlusWordsRatio: number;
  dialogueRatio: number;
}

const VOWEL_GROUPS = /[aeiouy]+/g;
const PASSIVE = /\b(?:was|is|are|been|be)\s+\w+(?:ed|en)\b/gi;
// A double-quoted span may not hold another closing or straight quote.
const DOUBLE_QUOTED = /[«"“]([^«»"”\n]*)[»"”]/g;
// A single-quoted span opens at the start of a word and closes at the end of
// one; an apostrophe between letters (don't, it's) neither opens nor closes it.
const SINGLE_QUOTED = /(?<![\p{L}\p{N}])['‘](?=\S)((?:[^'‘’\n]|(?<=[\p{L}\p{N}])['’](?=[\p{L}\p{N}]))*?)(?<=\S)['’](?![\p{L}\p{N}])/gu;

/** Latin letters of a word, accents dropped (café → cafe). */
function latinLetters(word: string): string {
  return word.normalize('NFD').toLowerCase().replace(/[^a-z]/g, '');
}

export function syllableCount(word: string): number {
  const letters = latinLetters(word);
  if (letters.length <= 3) return 1;
  const stem = letters.endsWith('e') ? letters.slice(0, -1) : letters;
  let count = stem.match(VOWEL_GROUPS)?.length ?? 0;
  // Tested on the word before its final e was dropped: table, little.
  if (letters.endsWith('le') && letters[letters.length - 3] !== 'l') count += 1;
  return Math.max(1, count);
}

/** Words inside quotation marks; a span in double quotes is not looked at again for single ones. */
export function dialogueWordCount(text: string): number {
  let count = 0;
  const rest = text.replace(DOUBLE_QUOTED, (_span, inner: string) => {
    count += wordTokens(inner).length;
    return '\n';
  });
  for (const match of rest.matchAll(SINGLE_QUOTED)) count += wordTokens(match[1]).length;
  return count;
}

export function readabilityOf(text: string): ReadabilityResult {
  const sentenceCount = Math.max(1, sentences(text).length);
  const words = wordTokens(text.toLowerCase());
  const wordCount = Math.max(1, words.length);
  let syllables = 0;
  let characters = 0;
  let complex = 0;
  for (const word of words) {
    const count = syllableCount(word);
    syllables += count;
    characters += word.length;
    // Three syllables need more than three Latin letters: words of other scripts never count.
    if (count >= 3) complex += 1;
  }
  const wordsPerSentence = wordCount / sentenceCount;
  const syllablesPerWord = syllables / wordCount;
  return {
    fleschReadingEase: clamp(Math.round(206.835 - 1.015 * wordsPerSentence - 84.6 * syllablesPerWord), 0, 100),
    fleschKincaidGrade: clamp(roundTo(0.39 * wordsPerSentence + 11.8 * syllablesPerWord - 15.59, 1), 0, 18),
    avgSentenceLength: Math.round(wordsPerSentence),
    avgWordLength: Math.round(characters / wordCount),
    passiveVoiceRatio: percent(text.match(PASSIVE)?.length ?? 0, sentenceCount),
    uniqueWordsRatio: percent(new Set(words).size, wordCount),
    type3PlusWordsRatio: percent(complex, wordCount),
    dialogueRatio: percent(dialogueWordCount(text), wordCount),
  };
}

/** Each figure's mean over the texts, rounded as the figure is; null for no texts. */
export function meanReadability(results: readonly ReadabilityResult[]): ReadabilityResult | null {
  if (results.length === 0) return null;
  const field = (name: keyof ReadabilityResult) => mean(results.map((r) => r[name]));
  return {
    fleschReadingEase: Math.round(field('fleschReadingEase')),
    fleschKincaidGrade: roundTo(field('fleschKincaidGrade'), 1),
    avgSentenceLength: Math.round(field('avgSentenceLength')),
    avgWordLength: Math.round(field('avgWordLength')),
    passiveVoiceRatio: Math.round(field('passiveVoiceRatio')),
    uniqueWordsRatio: Math.round(field('uniqueWordsRatio')),
    type3PlusWordsRatio: Math.round(field('type3PlusWordsRatio')),
    dialogueRatio: Math.round(field('dialogueRatio')),
  };
}

const EASE_BANDS: readonly [number, string][] = [
  [90, 'Very Easy'],
  [80, 'Easy'],
  [70, 'Fairly Easy'],
  [60, 'Standard'],
  [50, 'Fairly Difficult'],
  [30, 'Difficult'],
];

/** The Flesch band of a score; these names belong to the scale and are shown untranslated. */
export function easeLabel(score: number): string {
  return EASE_BANDS.find(([floor]) => score >= floor)?.[1] ?? 'Very Difficult';
}
