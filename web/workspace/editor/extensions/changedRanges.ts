import type { Transaction } from '@tiptap/pm/state';
import { AttrStep } from '@tiptap/pm/transform';

export interface ChangedRange {
  from: number;
  to: number;
}

/**
 * The stretches of the transaction's final document that its steps wrote
 * (inserted or replaced content; a changed node attribute counts at the
 * node's position), sorted and merged. A deletion leaves an empty range at
 * the place where the removed content stood, widened by one position.
 */
export function changedRanges(tr: Transaction): ChangedRange[] {
  const maps = tr.mapping.maps;
  const ranges: ChangedRange[] = [];
  const mapForward = (range: ChangedRange, after: number) => {
    let { from, to } = range;
    for (let j = after; j < maps.length; j += 1) {
      from = maps[j].map(from, -1);
      to = maps[j].map(to, 1);
    }
    ranges.push({ from, to: Math.max(from, to) });
  };
  tr.steps.forEach((step, i) => {
    if (step instanceof AttrStep) {
      mapForward({ from: step.pos, to: step.pos + 1 }, i + 1);
      return;
    }
    maps[i].forEach((_oldStart, _oldEnd, newStart, newEnd) => mapForward({ from: newStart, to: newEnd }, i + 1));
  });
  ranges.sort((a, b) => a.from - b.from);
  const merged: ChangedRange[] = [];
  for (const range of ranges) {
    const last = merged[merged.length - 1];
    if (last && range.from <= last.to) last.to = Math.max(last.to, range.to);
    else merged.push({ ...range });
  }
  // An empty range (a deletion) reaches one position to each side, so the
  // blocks on either side of the cut are found too.
  const size = tr.doc.content.size;
  return merged.map(({ from, to }) =>
    from === to ? { from: Math.max(0, from - 1), to: Math.min(size, to + 1) } : { from: Math.min(from, size), to: Math.min(to, size) },
  );
}
