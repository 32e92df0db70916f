import { placeScene } from '@/data/functions/timeline';
import type { TimelinePlacement } from '@/data/functions/types';
import { alignedOffset, endOfRow, newRow, tidyTimeline, trackMinHeightPx, trackWidthPx, unitsAfterDrag } from './timeline';

const at = (sceneId: string, rowId: string, offset: number, span: number): TimelinePlacement => ({ sceneId, projectId: 'p', rowId, offset, span });
const layout = (list: readonly TimelinePlacement[], rowId: string) =>
  list.filter((p) => p.rowId === rowId).sort((a, b) => a.offset - b.offset).map((p) => `${p.sceneId}@${p.offset}+${p.span}`);

describe('placing a scene on a row', () => {
  it.each([
    ['into a free place', [at('a', 'r', 0, 3)], { sceneId: 'b', rowId: 'r', offset: 5, span: 2 }, ['a@0+3', 'b@5+2']],
    ['onto a card: the later card moves to its end', [at('a', 'r', 0, 3), at('b', 'r', 3, 2)], { sceneId: 'c', rowId: 'r', offset: 3, span: 2 }, ['a@0+3', 'c@3+2', 'b@5+2']],
    ['inside a card: the new one goes after it', [at('a', 'r', 0, 4)], { sceneId: 'c', rowId: 'r', offset: 2, span: 1 }, ['a@0+4', 'c@4+1']],
    ['a chain of pushes', [at('a', 'r', 0, 2), at('b', 'r', 2, 2), at('c', 'r', 4, 2)], { sceneId: 'd', rowId: 'r', offset: 1, span: 3 }, ['a@0+2', 'd@2+3', 'b@5+2', 'c@7+2']],
    ['fractions round, negatives clamp, a missing span is 3', [], { sceneId: 'a', rowId: 'r', offset: -2.4 }, ['a@0+3']],
    ['moving along its own row frees its old place', [at('a', 'r', 0, 3), at('b', 'r', 3, 3)], { sceneId: 'a', rowId: 'r', offset: 6, span: 3 }, ['b@3+3', 'a@6+3']],
  ])('%s', (_name, current, input, expected) => {
    expect(layout(placeScene(current, 'p', input).placements, 'r')).toEqual(expected);
  });

  it('takes the scene off its old row and leaves other rows alone', () => {
    const result = placeScene([at('a', 'r1', 0, 3), at('b', 'r2', 0, 3)], 'p', { sceneId: 'a', rowId: 'r2', offset: 0, span: 3 });
    expect(layout(result.placements, 'r1')).toEqual([]);
    expect(layout(result.placements, 'r2')).toEqual(['a@0+3', 'b@3+3']);
    expect(result.placed).toMatchObject({ sceneId: 'a', rowId: 'r2', offset: 0, span: 3 });
  });
});

describe('timeline rules', () => {
  it('names, colours and orders new rows after the ones there', () => {
    const name = (n: number) => `Timeline ${n}`;
    const first = newRow('p', [], name, 'tl-1');
    expect(first).toEqual({ id: 'tl-1', projectId: 'p', name: 'Timeline 1', color: '#d4a847', order: 0 });
    const seventh = newRow('p', Array.from({ length: 6 }, (_, i) => ({ ...first, id: `r${i}` })), name, 'tl-7');
    expect(seventh).toMatchObject({ name: 'Timeline 7', color: '#d4a847', order: 6 });
  });

  it('drops a card at the end of the row’s other cards', () => {
    const list = [at('a', 'r', 0, 3), at('b', 'r', 7, 2), at('c', 'other', 20, 3)];
    expect(endOfRow(list, 'r', 'x')).toBe(9);
    expect(endOfRow(list, 'r', 'b')).toBe(3);
    expect(endOfRow(list, 'empty', 'x')).toBe(0);
  });

  it.each([
    ['start', at('c', 'r', 9, 2), 0],
    ['afterPrevious', at('c', 'r', 9, 2), 6],
    ['afterPrevious', at('c', 'r', 1, 2), 4],
    ['afterPrevious', at('a', 'r', 1, 3), 0],
    ['matchOther', at('c', 'r', 9, 2), 12],
    ['free', at('c', 'r', 9, 2), null],
  ] as const)('aligns %s', (choice, card, expected) => {
    const list = [at('a', 'r', 1, 3), at('b', 'r', 4, 2), card, at('z', 'r2', 12, 3)].filter((p, i, all) => all.findIndex((q) => q.sceneId === p.sceneId) === i);
    expect(alignedOffset(choice, card, list)).toBe(expected);
  });

  it('has nothing to match without another row', () => {
    expect(alignedOffset('matchOther', at('a', 'r', 3, 3), [at('a', 'r', 3, 3), at('b', 'r', 0, 2)])).toBeNull();
  });

  it('moves by whole units and never below the floor', () => {
    expect(unitsAfterDrag(2, 47, 0)).toBe(3);
    expect(unitsAfterDrag(2, 49, 0)).toBe(4);
    expect(unitsAfterDrag(2, -200, 0)).toBe(0);
    expect(unitsAfterDrag(3, -200, 1)).toBe(1);
  });

  it('makes a track as tall as its tallest card', () => {
    expect(trackMinHeightPx([])).toBe(64);
    expect(trackMinHeightPx([undefined])).toBe(96);
    expect(trackMinHeightPx([30, 70])).toBe(86);
  });

  it('sizes a track to its furthest card, 400 px at least', () => {
    expect(trackWidthPx([])).toBe(400);
    expect(trackWidthPx([at('a', 'r', 10, 5)])).toBe(10 * 32 + 5 * 32 + 24);
  });

  it('sorts rows by order and sends cards of a missing row back to unassigned', () => {
    const rows = [
      { id: 'b', projectId: 'p', name: 'B', color: '#fff', order: 1 },
      { id: 'a', projectId: 'p', name: 'A', color: '#fff', order: 0 },
    ];
    const tidy = tidyTimeline(rows, [at('s1', 'a', 0, 3), at('s2', 'gone', 0, 3)]);
    expect(tidy.rows.map((r) => r.id)).toEqual(['a', 'b']);
    expect(tidy.placements.map((p) => p.sceneId)).toEqual(['s1']);
  });
});
