import type { LocalScene } from '@/data/functions/types';
import { dropListRow } from './listOrder';

const scene = (id: string, chapterId: string, act: number): LocalScene => ({
  id, chapterId, title: id, status: 'draft', wordCount: 0, pov: '', act, tags: [], tension: 20, synopsis: '',
});

describe('dropping a list row on another', () => {
  const all = [scene('a', 'c1', 1), scene('h1', 'c1', 1), scene('b', 'c1', 1), scene('h2', 'c2', 2), scene('c', 'c2', 2)];
  const shown = all.filter((s) => !s.id.startsWith('h'));

  it('moves the row among the shown scenes and keeps the hidden ones after them, in their order', () => {
    const drop = dropListRow(all, shown, 'b', 'a')!;
    expect(drop.order.map((s) => s.id)).toEqual(['b', 'a', 'c', 'h1', 'h2']);
    expect(drop.moved).toBeNull();
  });

  it('gives a scene dropped on a row of another chapter that chapter and act', () => {
    const drop = dropListRow(all, shown, 'a', 'c')!;
    expect(drop.order.map((s) => s.id)).toEqual(['b', 'c', 'a', 'h1', 'h2']);
    expect(drop.moved).toEqual({ id: 'a', chapterId: 'c2', act: 2 });
    expect(drop.order.find((s) => s.id === 'a')).toMatchObject({ chapterId: 'c2', act: 2 });
  });

  it('does nothing for a drop on itself', () => {
    expect(dropListRow(all, shown, 'a', 'a')).toBeNull();
  });
});
