// Words and sentences of prose in any language the program is written in.
// Letters are Unicode letters (with their combining marks), so Ukrainian,
// accented Latin and Arabic words stay whole; scripts written without spaces
// count each character as a word, as the editor's word count does.

const WORD_RUN = /[\p{L}\p{M}]+/gu;
const UNSPACED_CHAR = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}]/u;
const UNSPACED_RUN = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}]|[^\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}]+/gu;
const NON_ASCII = /[^\x00-\x7f]/;
const MARKS = /\p{M}/gu;
const LETTER_OR_DIGIT = /[\p{L}\p{N}]/u;
const SENTENCE_END = /[.!?。！？؟]+/u;

export const STOP_WORDS: ReadonlySet<string> = new Set(
  'the a an and or but in on at to for of with by from up about into through during is are was were be been being have has had do does did will would could should may might'.split(' '),
);

/** Letters only, combining marks not counted, so the test does not depend on how the text is normalised. */
function letterLength(run: string): number {
  if (!NON_ASCII.test(run)) return run.length;
  return [...run].length - (run.match(MARKS)?.length ?? 0);
}

/**
 * Calls `visit` with each filtered word of the text (lower-cased) and where it
 * starts: runs of letters longer than two letters, and every character of an
 * unspaced script on its own.
 */
export function forEachFilteredWord(text: string, visit: (word: string, start: number) => void): void {
  for (const match of text.matchAll(WORD_RUN)) {
    const run = match[0];
    const start = match.index;
    if (!UNSPACED_CHAR.test(run)) {
      if (letterLength(run) > 2) visit(run.toLowerCase(), start);
      continue;
    }
    for (const piece of run.matchAll(UNSPACED_RUN)) {
      const part = piece[0];
      if (UNSPACED_CHAR.test(part)) visit(part, start + piece.index);
      else if (letterLength(part) > 2) visit(part.toLowerCase(), start + piece.index);
    }
  }
}

export function filteredWords(text: string): string[] {
  const words: string[] = [];
  forEachFilteredWord(text, (word) => words.push(word));
  return words;
}

export function countFilteredWords(text: string): number {
  let count = 0;
  forEachFilteredWord(text, () => (count += 1));
  return count;
}

/**
 * The words of a text as a reader counts them: white-space separated parts,
 * each character of an unspaced script on its own. Inside such a part the
 * punctuation between characters is no word.
 */
export function wordTokens(text: string): string[] {
  const tokens: string[] = [];
  for (const part of text.split(/\s+/u)) {
    if (part === '') continue;
    if (!UNSPACED_CHAR.test(part)) {
      tokens.push(part);
      continue;
    }
    for (const piece of part.matchAll(UNSPACED_RUN)) {
      if (UNSPACED_CHAR.test(piece[0]) || LETTER_OR_DIGIT.test(piece[0])) tokens.push(piece[0]);
    }
  }
  return tokens;
}

export function countWordTokens(text: string | undefined | null): number {
  return text ? wordTokens(text).length : 0;
}

/** Sentences end at runs of full stops, exclamation and question marks; a piece with no letter or digit is no sentence. */
export function sentences(text: string): string[] {
  return text.split(SENTENCE_END).filter((piece) => LETTER_OR_DIGIT.test(piece));
}
