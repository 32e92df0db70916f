import type { LocalScene } from '../../../data/functions/types';
import { sceneListIgnoringCounts, scenesByChapter } from './treeModel';

const scene = (id: string, chapterId: string, wordCount = 0) => ({ id, chapterId, title: id, wordCount }) as LocalScene;

describe('scenes grouped by chapter', () => {
  it('keeps store order and hands back the same list for a chapter whose scenes did not change', () => {
    const a1 = scene('a1', 'a');
    const a2 = scene('a2', 'a');
    const b1 = scene('b1', 'b');
    const first = scenesByChapter([a1, b1, a2]);
    expect(first.get('a')).toEqual([a1, a2]);
    expect(first.get('b')).toEqual([b1]);

    const recounted = { ...b1, wordCount: 12 };
    const second = scenesByChapter([a1, recounted, a2], first);
    expect(second.get('a')).toBe(first.get('a'));
    expect(second.get('b')).not.toBe(first.get('b'));
    expect(second.get('b')).toEqual([recounted]);

    // A scene moved to the other chapter changes both lists.
    const moved = { ...a2, chapterId: 'b' };
    const third = scenesByChapter([a1, recounted, moved], second);
    expect(third.get('a')).toEqual([a1]);
    expect(third.get('b')).toEqual([recounted, moved]);
  });
});

describe('the scene list as the tree draws it', () => {
  it('hands back the list it had when only word counts changed, and the new list for any other change', () => {
    const select = sceneListIgnoringCounts();
    const first = [scene('a1', 'a', 10), scene('b1', 'b', 5)];
    expect(select(first)).toBe(first);
    const recounted = [first[0], { ...first[1], wordCount: 6 }];
    expect(select(recounted)).toBe(first);
    const renamed = [first[0], { ...recounted[1], title: 'Renamed' }];
    expect(select(renamed)).toBe(renamed);
    const removed = [renamed[0]];
    expect(select(removed)).toBe(removed);
  });
});
