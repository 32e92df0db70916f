// What the analysis needs of one scene, worked out once per version of its
// text: a later run over an unchanged scene costs nothing but the sums.
import { endsOnCliffhanger } from '../model/engagement';
import { isQualifyingText, scenePlainText } from '../model/plainText';
import { readabilityOf, type ReadabilityResult } from '../model/readability';
import { filteredWords, wordTokens } from '../model/words';

const SENTENCE_END = /[.!?。！？؟]+/u;
const LETTER_OR_DIGIT = /[\p{L}\p{N}]/u;

export interface Punctuation {
  exclamations: number;
  questions: number;
  ellipses: number;
  emDashes: number;
}

const MARKS: Record<keyof Punctuation, RegExp> = {
  exclamations: /[!！]/g,
  questions: /[?？؟]/g,
  ellipses: /…|\.\.\./g,
  emDashes: /—|--|–/g,
};

export interface SceneFacts {
  /** The stored text these facts were read from. */
  content: string;
  cliffhanger: boolean;
  /** Null for a text that does not qualify (30 characters or fewer). */
  prose: ProseFacts | null;
}

export interface ProseFacts {
  words: string[];
  readability: ReadabilityResult;
  /** Consecutive word pairs and their counts, in the order first seen. */
  pairs: Map<string, number>;
  /**
   * The pieces between sentence ends: their word counts and whether they hold
   * a letter or digit. The last piece is still open and may go on in the next text.
   */
  pieceWords: number[];
  pieceHasLetter: boolean[];
  punctuation: Punctuation;
}

export function sceneFacts(content: string): SceneFacts {
  const text = scenePlainText(content);
  const cliffhanger = endsOnCliffhanger(text);
  if (!isQualifyingText(text)) return { content, cliffhanger, prose: null };
  const words = filteredWords(text.normalize('NFC'));
  const pairs = new Map<string, number>();
  for (let i = 0; i < words.length - 1; i += 1) {
    const pair = `${words[i]} ${words[i + 1]}`;
    pairs.set(pair, (pairs.get(pair) ?? 0) + 1);
  }
  const pieces = text.split(SENTENCE_END);
  const count = (pattern: RegExp) => text.match(pattern)?.length ?? 0;
  return {
    content,
    cliffhanger,
    prose: {
      words,
      readability: readabilityOf(text),
      pairs,
      pieceWords: pieces.map((piece) => wordTokens(piece).length),
      pieceHasLetter: pieces.map((piece) => LETTER_OR_DIGIT.test(piece)),
      punctuation: {
        exclamations: count(MARKS.exclamations),
        questions: count(MARKS.questions),
        ellipses: count(MARKS.ellipses),
        emDashes: count(MARKS.emDashes),
      },
    },
  };
}
