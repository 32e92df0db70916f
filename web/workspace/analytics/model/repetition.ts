// The most frequent words and word sequences of prose.
import { STOP_WORDS } from './words';

export interface TopWord {
  word: string;
  count: number;
  firstOffset: number;
}

export interface TopNgram {
  ngram: string;
  count: number;
  firstOffset: number;
}

export interface TopPhrase {
  phrase: string;
  count: number;
}

export interface Tally {
  count: number;
  first: number;
}

/** Counts each key, noting the index it was first seen at; the map keeps first-seen order. */
export function tallyInto(tallies: Map<string, Tally>, key: string, index: number): void {
  const tally = tallies.get(key);
  if (tally) tally.count += 1;
  else tallies.set(key, { count: 1, first: index });
}

/**
 * The `limit` highest counts of at least `minCount`, highest first; equal
 * counts keep first-seen order. One pass, no sort of the whole map.
 */
export function highestTallies(tallies: Map<string, Tally>, limit: number, minCount = 1): [string, Tally][] {
  const best: [string, Tally][] = [];
  for (const entry of tallies) {
    const count = entry[1].count;
    if (count < minCount) continue;
    if (best.length === limit && count <= best[best.length - 1][1].count) continue;
    let at = best.length;
    while (at > 0 && best[at - 1][1].count < count) at -= 1;
    best.splice(at, 0, entry);
    if (best.length > limit) best.pop();
  }
  return best;
}

export function topWords(words: readonly string[], limit = 10): TopWord[] {
  const tallies = new Map<string, Tally>();
  words.forEach((word, index) => {
    if (!STOP_WORDS.has(word)) tallyInto(tallies, word, index);
  });
  return highestTallies(tallies, limit).map(([word, t]) => ({ word, count: t.count, firstOffset: t.first }));
}

/** Runs of `n` words seen more than once; a run of stop words only is skipped. */
export function countNgrams(words: readonly string[], n: number, tallies = new Map<string, Tally>(), from = 0, to = words.length - n + 1): Map<string, Tally> {
  for (let i = from; i < to; i += 1) {
    let onlyStopWords = true;
    for (let k = 0; k < n && onlyStopWords; k += 1) onlyStopWords = STOP_WORDS.has(words[i + k]);
    if (onlyStopWords) continue;
    tallyInto(tallies, n === 2 ? `${words[i]} ${words[i + 1]}` : words.slice(i, i + n).join(' '), i);
  }
  return tallies;
}

export function ngramsFromTallies(tallies: Map<string, Tally>, limit = 10): TopNgram[] {
  return highestTallies(tallies, limit, 2).map(([ngram, t]) => ({ ngram, count: t.count, firstOffset: t.first }));
}

export function topNgrams(words: readonly string[], n: number, limit = 10): TopNgram[] {
  return ngramsFromTallies(countNgrams(words, n), limit);
}

/** Pairs of consecutive words counted inside each text (a pair never spans two texts), stop words included. */
export function countPairs(words: readonly string[], tallies: Map<string, Tally>, from = 0, to = words.length - 1): void {
  for (let i = from; i < to; i += 1) tallyInto(tallies, `${words[i]} ${words[i + 1]}`, i);
}

export function fingerprintPhrases(tallies: Map<string, Tally>, limit = 8): TopPhrase[] {
  return highestTallies(tallies, limit, 2).map(([phrase, t]) => ({ phrase, count: t.count }));
}
