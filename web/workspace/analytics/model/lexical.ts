// Lexical quality: how varied the words, phrases and sentences of the prose are.
import type { TopNgram, TopWord } from './repetition';
import { mean, percent, populationStd } from './stats';
import { sentences, wordTokens } from './words';

export interface LexicalQuality {
  score: number;
  ttr: number;
  wordRepetitionScore: number;
  ngramRepetitionScore: number;
  sentenceVarietyScore: number;
}

export const NEUTRAL_LEXICAL: LexicalQuality = {
  score: 50,
  ttr: 50,
  wordRepetitionScore: 50,
  ngramRepetitionScore: 50,
  sentenceVarietyScore: 50,
};

/** Words per sentence, sentences without words left out. */
export function sentenceLengths(text: string): number[] {
  return sentences(text)
    .map((sentence) => wordTokens(sentence).length)
    .filter((length) => length > 0);
}

export function sentenceVarietyScore(lengths: readonly number[]): number {
  if (lengths.length <= 1) return 50;
  const centre = mean(lengths);
  return centre > 0 ? Math.min(100, Math.round((100 * populationStd(lengths, centre)) / centre)) : 50;
}

export interface LexicalInputs {
  /** Filtered words of all texts. */
  wordCount: number;
  distinctWords: number;
  /** The ten most frequent non-stop words and two-word sequences. */
  topWords: readonly TopWord[];
  topBigrams: readonly TopNgram[];
  sentenceLengths: readonly number[];
}

export function lexicalQuality(inputs: LexicalInputs): LexicalQuality {
  const n = inputs.wordCount;
  const repeatedWords = inputs.topWords.reduce((sum, w) => sum + w.count, 0);
  const repeatedPairs = 2 * inputs.topBigrams.reduce((sum, g) => sum + g.count, 0);
  const ttr = percent(inputs.distinctWords, n);
  // Without words nothing repeats.
  const wordRepetitionScore = n > 0 ? Math.round(Math.max(0, 100 - (150 * repeatedWords) / n)) : 100;
  const ngramRepetitionScore = n > 0 ? Math.round(Math.max(0, 100 - (100 * repeatedPairs) / n)) : 100;
  const variety = sentenceVarietyScore(inputs.sentenceLengths);
  return {
    score: Math.round(mean([ttr, wordRepetitionScore, ngramRepetitionScore, variety])),
    ttr,
    wordRepetitionScore,
    ngramRepetitionScore,
    sentenceVarietyScore: variety,
  };
}
