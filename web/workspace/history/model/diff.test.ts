import { describe, expect, it } from 'vitest';
import type { SceneNode } from '../../editor/core/sceneDocument';
import { documentDiff } from './documentDiff';
import { myersDiff } from './myers';
import { MAX_WORD_TOKENS, wordDiff } from './wordDiff';

const doc = (...texts: string[]): SceneNode => ({
  type: 'doc',
  content: texts.map((t) => (t ? { type: 'paragraph', content: [{ type: 'text', text: t }] } : { type: 'paragraph' })),
});

/** The merged document written out: [+inserted], [-deleted], paragraphs joined by " | ". */
function shown(merged: SceneNode): string {
  return (merged.content ?? [])
    .map((p) =>
      (p.content ?? [])
        .map((n) => {
          const mark = n.marks?.[0]?.type;
          return mark === 'diffIns' ? `[+${n.text}]` : mark === 'diffDel' ? `[-${n.text}]` : n.text;
        })
        .join(''),
    )
    .join(' | ');
}

/** Applies an edit script to the old list: it must give the new list back. */
function replay<T>(parts: { op: string; value: T }[]): { before: T[]; after: T[] } {
  return {
    before: parts.filter((p) => p.op !== 'insert').map((p) => p.value),
    after: parts.filter((p) => p.op !== 'delete').map((p) => p.value),
  };
}

describe('myersDiff', () => {
  it.each([
    ['identical', 'abc', 'abc', 0],
    ['all inserted', '', 'abc', 3],
    ['all deleted', 'abc', '', 3],
    ['the classic pair', 'abcabba', 'cbabac', 5],
    ['one changed in the middle', 'abcde', 'abXde', 2],
    ['no common token', 'abc', 'xyz', 6],
  ])('%s: a shortest script that turns one list into the other', (_name, a, b, edits) => {
    const parts = myersDiff([...a], [...b])!;
    expect(replay(parts)).toEqual({ before: [...a], after: [...b] });
    expect(parts.filter((p) => p.op !== 'equal')).toHaveLength(edits);
  });

  it('gives up past its edit limit instead of growing its frontiers', () => {
    const a = Array.from({ length: 400 }, (_, i) => `a${i}`);
    const b = Array.from({ length: 400 }, (_, i) => `b${i}`);
    expect(myersDiff(a, b, 100)).toBeNull();
    expect(myersDiff(a, b, 800)).not.toBeNull();
  });
});

/** The old text rebuilt from the new one: inserted ranges left out, each deletion put back where it stands. */
function rebuildOld(after: string, diff: NonNullable<ReturnType<typeof wordDiff>>): string {
  let out = '';
  for (let i = 0; i <= after.length; i += 1) {
    for (const [at, gone] of diff.del) if (at === i) out += gone;
    if (i < after.length && !diff.ins.some(([from, to]) => from <= i && i < to)) out += after[i];
  }
  return out;
}

describe('wordDiff', () => {
  it.each([
    ['one word replaced', 'the cat sat', 'the dog sat', [[4, 7]], [[4, 'cat']]],
    ['a word removed at the end', 'go home now', 'go home', [], [[7, ' now']]],
    ['identical', 'same text', 'same text', [], []],
  ])('%s', (_name, before, after, ins, del) => {
    expect(wordDiff(before, after)).toEqual({ ins, del });
  });

  // Deletions stand where they were in the new text, even after earlier changes of length.
  it.each([
    ['a b c', 'a much longer b'],
    ['x y z', 'x inserted words y'],
    ['He walked to the shop slowly.', 'He walked all the way to the shop.'],
    ['one two three four five', 'zero one three five six seven'],
    ['Words   with  odd spacing', 'Words with odd  spacing here'],
  ])('%j -> %j: the old text is rebuilt from the new one and its changes', (before, after) => {
    const diff = wordDiff(before, after)!;
    expect(rebuildOld(after, diff)).toBe(before);
    for (const [from, to] of diff.ins) expect(after.slice(from, to)).not.toBe('');
  });

  it('refuses a paragraph too long to compare word by word', () => {
    const long = Array.from({ length: MAX_WORD_TOKENS }, (_, i) => `w${i}`).join(' ');
    expect(wordDiff(long, `${long} more`)).toBeNull();
  });
});

describe('documentDiff', () => {
  it.each([
    ['identical documents have no marks', doc('One.', 'Two.'), doc('One.', 'Two.'), 'One. | Two.'],
    ['one word in the second of three', doc('A a.', 'B old b.', 'C c.'), doc('A a.', 'B new b.', 'C c.'), 'A a. | B [-old][+new] b. | C c.'],
    ['a paragraph only in the base is deleted', doc('Keep.', 'Gone now.'), doc('Keep.'), 'Keep. | [-Gone now.]'],
    ['a blank paragraph only in the base shows nothing', doc('Keep.', ''), doc('Keep.'), 'Keep.'],
    ['a new paragraph is inserted', doc('Keep.'), doc('Keep.', 'Added.'), 'Keep. | [+Added.]'],
    [
      'two adjacent edited paragraphs pair with their own versions',
      doc('Start.', 'First old line.', 'Second old line.', 'End.'),
      doc('Start.', 'First new line.', 'Second new line.', 'End.'),
      'Start. | First [-old][+new] line. | Second [-old][+new] line. | End.',
    ],
    [
      'a longer run of removals pairs what it can and removes the rest',
      doc('One a.', 'Two b.', 'Three c.'),
      doc('One z.'),
      'One [-a.][+z.] | [-Two b.] | [-Three c.]',
    ],
  ])('%s', (_name, base, version, expected) => {
    expect(shown(documentDiff(base, version).mergedDoc)).toBe(expected);
  });

  it.each([
    [doc('He walked to the shop slowly.', 'Same.'), doc('Same.', 'He walked all the way to the shop.')],
    [doc('a', 'b', 'c', 'd'), doc('b', 'x', 'd', 'e', 'a')],
  ])('each side is read back from the merged document (%#)', (base, version) => {
    const merged = documentDiff(base, version).mergedDoc;
    const side = (drop: string) =>
      (merged.content ?? [])
        .map((p) => (p.content ?? []).filter((n) => n.marks?.[0]?.type !== drop).map((n) => n.text).join(''))
        .filter((text, i) => text !== '' || (merged.content![i].content ?? []).length === 0);
    expect(side('diffDel')).toEqual(version.content!.map((p) => p.content?.[0]?.text ?? ''));
    expect(side('diffIns').filter((t) => t !== '')).toEqual(base.content!.map((p) => p.content?.[0]?.text ?? ''));
  });

  it('shows an overlong changed paragraph replaced whole', () => {
    const long = Array.from({ length: MAX_WORD_TOKENS }, (_, i) => `w${i}`).join(' ');
    const merged = documentDiff(doc(long), doc(`${long} tail`)).mergedDoc;
    expect(merged.content).toHaveLength(2);
    expect(merged.content![0].content![0]).toMatchObject({ text: long, marks: [{ type: 'diffDel' }] });
    expect(merged.content![1].content![0]).toMatchObject({ text: `${long} tail`, marks: [{ type: 'diffIns' }] });
  });

  it('counts positions in the merged text with one character between paragraphs', () => {
    const diff = documentDiff(doc('ab', 'cd', 'ef'), doc('ab', 'xy', 'ef', 'gh'));
    expect(diff.deletions).toEqual([{ from: 3, text: 'cd' }]);
    expect(diff.insertions).toEqual([{ from: 3, to: 5 }, { from: 9, to: 11 }]);
  });
});
