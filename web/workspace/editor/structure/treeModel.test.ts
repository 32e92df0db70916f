import type { LocalChapter, LocalScene } from '../../../data/functions/types';
import { groupChapters, moveChapter, moveScene, parseWordTarget } from './treeModel';

const chapter = (id: string, actId?: string): LocalChapter => ({ id, projectId: 'p', title: id, order: 0, updatedAt: '', actId });
const scene = (id: string, chapterId: string): LocalScene => ({ id, chapterId, title: id, status: 'draft', wordCount: 0, pov: '', act: 1, tags: [], tension: 0, synopsis: '' });

describe('structure moves', () => {
  const scenes = [scene('a1', 'A'), scene('a2', 'A'), scene('b1', 'B')];

  it.each([
    ['before a scene of another chapter', 'a2', { sceneId: 'b1' }, ['a1', 'a2', 'b1'], 'B', true, ['a2', 'b1']],
    ['before a scene of the same chapter', 'a2', { sceneId: 'a1' }, ['b1', 'a2', 'a1'], 'A', false, ['a2', 'a1']],
    ['into an empty chapter', 'b1', { chapterId: 'C' }, ['a1', 'a2', 'b1'], 'C', true, ['b1']],
  ] as const)('a scene dropped %s', (_name, dragged, over, order, target, changed, ids) => {
    const move = moveScene(scenes, dragged, over);
    expect(move?.scenes.map((s) => s.id)).toEqual(order);
    expect(move?.targetChapterId).toBe(target);
    expect(move?.chapterChanged).toBe(changed);
    expect(move?.targetIds).toEqual(ids);
    expect(move?.scenes.find((s) => s.id === dragged)?.chapterId).toBe(target);
  });

  it('dropping on itself, or where it already is, changes nothing', () => {
    expect(moveScene(scenes, 'a1', { sceneId: 'a1' })).toBeNull();
    expect(moveScene(scenes, 'a1', { sceneId: 'a2' })).toBeNull();
    expect(moveChapter([chapter('A')], 'A', 'A')).toBeNull();
  });

  it('a chapter moved inside an act group gives the whole list, other chapters in place', () => {
    const list = [chapter('A', 'act1'), chapter('B', 'act2'), chapter('C', 'act1'), chapter('D')];
    expect(moveChapter(list, 'C', 'A')?.map((c) => c.id)).toEqual(['C', 'A', 'B', 'D']);
  });

  it('groups by act order, then the rest as "Other"', () => {
    const groups = groupChapters([chapter('A', 'x'), chapter('B'), chapter('C', 'y')], [
      { id: 'y', projectId: 'p', label: 'Two', order: 2 },
      { id: 'x', projectId: 'p', label: 'One', order: 1 },
    ], 'Other');
    expect(groups.map((g) => [g.label, g.chapters.map((c) => c.id)])).toEqual([['One', ['A']], ['Two', ['C']], ['Other', ['B']]]);
  });

  it.each([['', undefined], ['12', 12], ['-5', 0], ['7.9', 7], ['abc', 0]])('word target %j → %j', (text, value) => {
    expect(parseWordTarget(text)).toBe(value);
  });
});
