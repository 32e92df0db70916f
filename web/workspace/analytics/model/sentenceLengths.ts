// Sentence lengths of many texts read as one text joined with spaces, taken a
// text at a time: a sentence left open at the end of one text goes on in the
// next, as it does in the joined text.
import { wordTokens } from './words';

const SENTENCE_END = /[.!?。！？؟]+/u;
const LETTER_OR_DIGIT = /[\p{L}\p{N}]/u;

export class SentenceLengths {
  readonly lengths: number[] = [];
  // Only the count of the open sentence is carried, never its text, so a
  // manuscript without a full stop costs no more than one with many.
  private openWords = 0;
  private openHasLetter = false;

  add(text: string): void {
    const pieces = text.split(SENTENCE_END);
    for (let i = 0; i < pieces.length; i += 1) {
      this.openWords += wordTokens(pieces[i]).length;
      this.openHasLetter ||= LETTER_OR_DIGIT.test(pieces[i]);
      if (i < pieces.length - 1) this.close();
    }
  }

  finish(): number[] {
    this.close();
    return this.lengths;
  }

  private close(): void {
    if (this.openHasLetter && this.openWords > 0) this.lengths.push(this.openWords);
    this.openWords = 0;
    this.openHasLetter = false;
  }
}
