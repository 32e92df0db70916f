// The text analysis of a project's prose, as a generator that yields between
// pieces of work: run straight through in a worker, or in short slices on the
// window's own thread.
import { fingerprintMetrics, type FingerprintMetrics } from '../model/fingerprint';
import type { QualifyingText } from '../model/jump';
import { lexicalQuality, type LexicalQuality } from '../model/lexical';
import { isQualifyingText, scenePlainText } from '../model/plainText';
import { meanReadability, readabilityOf, type ReadabilityResult } from '../model/readability';
import {
  countNgrams,
  countPairs,
  fingerprintPhrases,
  highestTallies,
  ngramsFromTallies,
  tallyInto,
  type Tally,
  type TopNgram,
  type TopPhrase,
  type TopWord,
} from '../model/repetition';
import { endsOnCliffhanger } from '../model/engagement';
import { SentenceLengths } from '../model/sentenceLengths';
import { filteredWords, STOP_WORDS } from '../model/words';

export interface SceneText {
  sceneId: string;
  /** The stored scene JSON. */
  content: string;
}

export interface TextAnalysis {
  /** The texts the figures read, in order, with their filtered word counts (for jumps). */
  qualifying: QualifyingText[];
  readability: ReadabilityResult | null;
  topPhrases: TopPhrase[];
  topWords: TopWord[];
  topBigrams: TopNgram[];
  topTrigrams: TopNgram[];
  topFourgrams: TopNgram[];
  lexical: LexicalQuality | null;
  fingerprint: FingerprintMetrics | null;
  /** Scenes whose text ends on a cliffhanger. */
  cliffhangers: string[];
}

export const EMPTY_ANALYSIS: TextAnalysis = {
  qualifying: [],
  readability: null,
  topPhrases: [],
  topWords: [],
  topBigrams: [],
  topTrigrams: [],
  topFourgrams: [],
  lexical: null,
  fingerprint: null,
  cliffhangers: [],
};

/** Words handled between two yields in the counting passes. */
const WORDS_PER_STEP = 20000;

const PUNCTUATION = /[!！?？؟…—–]|\.\.\.|--/g;

function* countInSteps(total: number, count: (from: number, to: number) => void): Generator<void, void> {
  for (let from = 0; from < total; from += WORDS_PER_STEP) {
    count(from, Math.min(total, from + WORDS_PER_STEP));
    yield;
  }
}

/**
 * Texts are taken in the order given (the chapters' order, then the scenes').
 * A text qualifies when its plain text is longer than 30 characters.
 */
export function* analyseTexts(scenes: readonly SceneText[]): Generator<void, TextAnalysis> {
  const qualifying: QualifyingText[] = [];
  const cliffhangers: string[] = [];
  const readability: ReadabilityResult[] = [];
  const words: string[] = [];
  const pairs = new Map<string, Tally>();
  const sentences = new SentenceLengths();
  // The punctuation of the fingerprint only: the marks are kept, not the prose.
  const marks: string[] = [];

  for (const scene of scenes) {
    const text = scenePlainText(scene.content);
    if (endsOnCliffhanger(text)) cliffhangers.push(scene.sceneId);
    if (isQualifyingText(text)) {
      const own = filteredWords(text.normalize('NFC'));
      qualifying.push({ sceneId: scene.sceneId, wordCount: own.length });
      readability.push(readabilityOf(text));
      countPairs(own, pairs);
      sentences.add(text);
      const found = text.match(PUNCTUATION);
      if (found) marks.push(found.join(' '));
      for (const word of own) words.push(word);
    }
    yield;
  }
  if (qualifying.length === 0) return { ...EMPTY_ANALYSIS, cliffhangers };

  const distinct = new Set<string>();
  const wordTallies = new Map<string, Tally>();
  yield* countInSteps(words.length, (from, to) => {
    for (let i = from; i < to; i += 1) {
      distinct.add(words[i]);
      if (!STOP_WORDS.has(words[i])) tallyInto(wordTallies, words[i], i);
    }
  });
  const ngrams = [2, 3, 4].map(() => new Map<string, Tally>());
  for (const [index, n] of [2, 3, 4].entries()) {
    yield* countInSteps(Math.max(0, words.length - n + 1), (from, to) => countNgrams(words, n, ngrams[index], from, to));
  }

  const topWords = highestTallies(wordTallies, 10).map(([word, t]) => ({ word, count: t.count, firstOffset: t.first }));
  const [topBigrams, topTrigrams, topFourgrams] = ngrams.map((tallies) => ngramsFromTallies(tallies));
  const lengths = sentences.finish();
  return {
    qualifying,
    readability: meanReadability(readability),
    topPhrases: fingerprintPhrases(pairs),
    topWords,
    topBigrams,
    topTrigrams,
    topFourgrams,
    lexical: lexicalQuality({ wordCount: words.length, distinctWords: distinct.size, topWords, topBigrams, sentenceLengths: lengths }),
    fingerprint: fingerprintMetrics({ text: marks.join(' '), sentenceLengths: lengths, wordCount: words.length, distinctWords: distinct.size }),
    cliffhangers,
  };
}

/** The analysis run to its end at once (tests, and the worker). */
export function analyseTextsNow(scenes: readonly SceneText[]): TextAnalysis {
  const run = analyseTexts(scenes);
  for (;;) {
    const step = run.next();
    if (step.done) return step.value;
  }
}
