// The text analysis of a project's prose, as a generator that yields between
// pieces of work: run in a worker, or in short slices on the window's own
// thread. An analyser remembers what it read of each scene, so a run after
// an edit reads only the scenes that changed.
import { fingerprintMetrics, type FingerprintMetrics } from '../model/fingerprint';
import type { QualifyingText } from '../model/jump';
import { lexicalQuality, type LexicalQuality } from '../model/lexical';
import { meanReadability, type ReadabilityResult } from '../model/readability';
import {
  countNgrams,
  fingerprintPhrases,
  highestTallies,
  ngramsFromTallies,
  tallyInto,
  type Tally,
  type TopNgram,
  type TopPhrase,
  type TopWord,
} from '../model/repetition';
import { SentenceLengths } from '../model/sentenceLengths';
import { STOP_WORDS } from '../model/words';
import { sceneFacts, type ProseFacts, type Punctuation, type SceneFacts } from './sceneFacts';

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

/** Words handled between two yields in the counting passes: a step on the window's thread stays well under a slice. */
const WORDS_PER_STEP = 2000;

function* countInSteps(total: number, count: (from: number, to: number) => void): Generator<void, void> {
  for (let from = 0; from < total; from += WORDS_PER_STEP) {
    count(from, Math.min(total, from + WORDS_PER_STEP));
    yield;
  }
}

function* sums(scenes: readonly { sceneId: string; facts: SceneFacts }[]): Generator<void, TextAnalysis> {
  const cliffhangers = scenes.filter((s) => s.facts.cliffhanger).map((s) => s.sceneId);
  const prose = scenes.filter((s): s is { sceneId: string; facts: SceneFacts & { prose: ProseFacts } } => s.facts.prose !== null);
  if (prose.length === 0) return { ...EMPTY_ANALYSIS, cliffhangers };

  const words: string[] = [];
  const pairs = new Map<string, Tally>();
  const sentences = new SentenceLengths();
  const punctuation: Punctuation = { exclamations: 0, questions: 0, ellipses: 0, emDashes: 0 };
  for (const { facts } of prose) {
    const own = facts.prose;
    for (const word of own.words) words.push(word);
    // Merged text by text, the pairs keep the order they are first seen in across the texts.
    for (const [pair, count] of own.pairs) {
      const tally = pairs.get(pair);
      if (tally) tally.count += count;
      else pairs.set(pair, { count, first: 0 });
    }
    sentences.add(own.pieceWords, own.pieceHasLetter);
    for (const mark of Object.keys(punctuation) as (keyof Punctuation)[]) punctuation[mark] += own.punctuation[mark];
    yield;
  }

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

  // Each pass over a tally of the whole manuscript is a step of its own.
  const topWords = highestTallies(wordTallies, 10).map(([word, t]) => ({ word, count: t.count, firstOffset: t.first }));
  const tops: TopNgram[][] = [];
  for (const tallies of ngrams) {
    yield;
    tops.push(ngramsFromTallies(tallies));
  }
  const [topBigrams, topTrigrams, topFourgrams] = tops;
  yield;
  const topPhrases = fingerprintPhrases(pairs);
  const lengths = sentences.finish();
  const per1000 = (count: number) => (words.length > 0 ? Math.round((1000 * count) / words.length) : 0);
  const fingerprint = fingerprintMetrics({ sentenceLengths: lengths, wordCount: words.length, distinctWords: distinct.size });
  return {
    qualifying: prose.map((s) => ({ sceneId: s.sceneId, wordCount: s.facts.prose.words.length })),
    readability: meanReadability(prose.map((s) => s.facts.prose.readability)),
    topPhrases,
    topWords,
    topBigrams,
    topTrigrams,
    topFourgrams,
    lexical: lexicalQuality({ wordCount: words.length, distinctWords: distinct.size, topWords, topBigrams, sentenceLengths: lengths }),
    fingerprint: {
      ...fingerprint,
      exclamations: per1000(punctuation.exclamations),
      questions: per1000(punctuation.questions),
      ellipses: per1000(punctuation.ellipses),
      emDashes: per1000(punctuation.emDashes),
    },
    cliffhangers,
  };
}

export class TextAnalyser {
  private readonly known = new Map<string, SceneFacts>();

  /**
   * Texts are taken in the order given (the chapters' order, then the
   * scenes'). A text qualifies when its plain text is longer than 30 characters.
   */
  *analyse(scenes: readonly SceneText[]): Generator<void, TextAnalysis> {
    const read: { sceneId: string; facts: SceneFacts }[] = [];
    for (const scene of scenes) {
      let facts = this.known.get(scene.sceneId);
      // The same stored text is the same string: an unchanged scene is known at a glance.
      if (!facts || facts.content !== scene.content) {
        facts = sceneFacts(scene.content);
        this.known.set(scene.sceneId, facts);
        yield;
      }
      read.push({ sceneId: scene.sceneId, facts });
    }
    const present = new Set(scenes.map((s) => s.sceneId));
    for (const id of [...this.known.keys()]) if (!present.has(id)) this.known.delete(id);
    return yield* sums(read);
  }
}

/** One analysis run to its end at once, with nothing remembered (tests). */
export function analyseTextsNow(scenes: readonly SceneText[]): TextAnalysis {
  const run = new TextAnalyser().analyse(scenes);
  for (;;) {
    const step = run.next();
    if (step.done) return step.value;
  }
}
