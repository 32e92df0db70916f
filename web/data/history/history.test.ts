import { forgetWindowState } from '@/platform/windowState';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  addSceneVersion,
  deleteSceneVersion,
  isProjectSceneHistoryKey,
  LEGACY_SCENE_HISTORY_KEY,
  readSceneVersions,
  renameSceneVersion,
  sceneHistoryKey,
} from './sceneVersions';
import { RECENT_KEPT_WHOLE, thinVersions, VERSIONS_KEPT } from './thinning';

const HOUR = 3_600_000;
const DAY = 24 * HOUR;
const NOW = Date.UTC(2026, 5, 15, 12);

const at = (createdAt: number, extra: { label?: string; size?: number } = {}) => ({ createdAt, size: extra.size ?? 10, label: extra.label });

describe('thinVersions', () => {
  it.each([
    ['every version of the last few saves stays', Array.from({ length: 10 }, (_, i) => at(NOW - i * 60_000)), 10],
    // 20 recent, then 40 more in one hour of yesterday's afternoon: one of those stays.
    ['an hour of older autosaves keeps one', [...Array.from({ length: 20 }, (_, i) => at(NOW - i * 1000)), ...Array.from({ length: 40 }, (_, i) => at(NOW - 2 * DAY - i * 1000))], 21],
    // 20 recent, then one an hour over the last day: all kept (one per hour).
    ['one an hour within the day stays', [...Array.from({ length: 20 }, (_, i) => at(NOW - i * 1000)), ...Array.from({ length: 10 }, (_, i) => at(NOW - (i + 1) * HOUR - 5000))], 30],
    ['never more than the bound', Array.from({ length: 80 }, (_, i) => at(NOW - i * DAY)), VERSIONS_KEPT],
  ])('%s', (_name, versions, expected) => {
    expect(thinVersions(versions, NOW)).toHaveLength(expected);
  });

  it('keeps named versions through thinning and drops unnamed ones first at the bound', () => {
    const recent = Array.from({ length: RECENT_KEPT_WHOLE }, (_, i) => at(NOW - i * 1000));
    const sameHour = Array.from({ length: 5 }, (_, i) => at(NOW - 3 * DAY - i * 1000, { label: `named ${i}` }));
    const old = Array.from({ length: 40 }, (_, i) => at(NOW - (10 + i) * DAY));
    const kept = thinVersions([...recent, ...sameHour, ...old], NOW);
    expect(kept).toHaveLength(VERSIONS_KEPT);
    expect(kept.filter((v) => v.label)).toHaveLength(5);
    // The oldest unnamed ones went.
    expect(Math.min(...kept.filter((v) => !v.label).map((v) => v.createdAt))).toBe(NOW - 34 * DAY);
  });

  it('keeps the history within its size budget, never dropping the newest', () => {
    const versions = Array.from({ length: 10 }, (_, i) => at(NOW - i * 1000, { size: 100 }));
    expect(thinVersions(versions, NOW, 350).map((v) => v.createdAt)).toEqual([NOW, NOW - 1000, NOW - 2000]);
    expect(thinVersions([at(NOW, { size: 900 })], NOW, 350)).toHaveLength(1);
  });
});

const fields = (sceneId: string, label?: string) => ({ projectId: 'p1', sceneId, wordCount: 3, snapshotBase64: 'AAAA', label });

describe('scene versions in storage', () => {
  beforeEach(() => {
    localStorage.clear();
    forgetWindowState('scene history migration');
  });
  afterEach(() => vi.restoreAllMocks());

  it('a version of one scene writes that scene’s value only', () => {
    for (let i = 0; i < 5; i += 1) addSceneVersion(fields('other'), NOW + i);
    const writes: string[] = [];
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
      writes.push(key);
      setItem.call(this, key, value);
    });
    addSceneVersion(fields('s1'), NOW + 10);
    expect(writes).toEqual([sceneHistoryKey('p1', 's1')]);
    expect(readSceneVersions('p1', 'other')).toHaveLength(5);
  });

  it('lists newest first, renames with a trimmed label and deletes by id', () => {
    const first = addSceneVersion(fields('s1'), NOW)!;
    const second = addSceneVersion(fields('s1', 'Draft two'), NOW + 1000)!;
    expect(readSceneVersions('p1', 's1').map((v) => v.id)).toEqual([second.id, first.id]);
    renameSceneVersion('p1', 's1', first.id, '  Opening  ');
    renameSceneVersion('p1', 's1', second.id, '   ');
    expect(readSceneVersions('p1', 's1').map((v) => v.label)).toEqual([undefined, 'Opening']);
    deleteSceneVersion('p1', 's1', second.id);
    expect(readSceneVersions('p1', 's1').map((v) => v.id)).toEqual([first.id]);
  });

  it('splits the old shared value into one value per scene and removes it', () => {
    const entry = (sceneId: string, id: string) => ({ id, projectId: 'p1', sceneId, createdAt: new Date(NOW).toISOString(), wordCount: 1, snapshotBase64: 'AA==' });
    localStorage.setItem(LEGACY_SCENE_HISTORY_KEY, JSON.stringify({ 'p1:a': [entry('a', 'v1'), entry('a', 'v2')], 'p1:b': [entry('b', 'v3')], 'p1:c': 'junk' }));
    expect(readSceneVersions('p1', 'b').map((v) => v.id)).toEqual(['v3']);
    expect(readSceneVersions('p1', 'a').map((v) => v.id).sort()).toEqual(['v1', 'v2']);
    expect(localStorage.getItem(LEGACY_SCENE_HISTORY_KEY)).toBeNull();
  });

  it('reads an unreadable value as no versions', () => {
    localStorage.setItem(sceneHistoryKey('p1', 's1'), '{not json');
    expect(readSceneVersions('p1', 's1')).toEqual([]);
  });

  it('on a full storage leaves the oldest out until the rest fits, and says so when nothing fits', () => {
    for (let i = 0; i < 4; i += 1) addSceneVersion(fields('s1'), NOW + i * 1000);
    const setItem = Storage.prototype.setItem;
    let limit = 3;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
      if ((JSON.parse(value) as unknown[]).length > limit) throw new DOMException('full', 'QuotaExceededError');
      setItem.call(this, key, value);
    });
    const newest = addSceneVersion(fields('s1'), NOW + 10_000);
    expect(newest).not.toBeNull();
    const kept = readSceneVersions('p1', 's1');
    expect(kept).toHaveLength(3);
    expect(kept[0].id).toBe(newest!.id);
    limit = 0;
    expect(addSceneVersion(fields('s1'), NOW + 20_000)).toBeNull();
  });

  it.each([
    ['quillstead:scene-history:v2:p1:s1', 'p1', true],
    ['quillstead:scene-history:v2:p1:s1', 'p', false],
    ['quillstead:scene-history:v2:p1:x:s1', 'p1', false],
    ['quillstead:scene-history:v2:p1:', 'p1', false],
    ['quillstead:scene-history:v2:p1:s1', '', false],
  ])('%s belongs to project %j: %s', (key, projectId, expected) => {
    expect(isProjectSceneHistoryKey(key, projectId)).toBe(expected);
  });
});
