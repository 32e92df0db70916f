// Sentence lengths of many texts read as one text joined with spaces, taken a
// text at a time: a sentence left open at the end of one text goes on in the
// next, as it does in the joined text.

export class SentenceLengths {
  readonly lengths: number[] = [];
  // Only the count of the open sentence is carried, never its text, so a
  // manuscript without a full stop costs no more than one with many.
  private openWords = 0;
  private openHasLetter = false;

  /** One text, as the word counts of its pieces between sentence ends (the last one open). */
  add(pieceWords: readonly number[], pieceHasLetter: readonly boolean[]): void {
    for (let i = 0; i < pieceWords.length; i += 1) {
      this.openWords += pieceWords[i];
      this.openHasLetter ||= pieceHasLetter[i];
      if (i < pieceWords.length - 1) this.close();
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
