// Deleting a scene or a chapter takes everything of its scenes along: the
// text in the records and in the CRDT document, the history, the placement,
// the comments, the unsent outbox entries and the "last scene" mark; the
// scene beside it keeps all of its own.
import { forgetWindowState } from '@/platform/windowState';
import * as fn from './index';
import { startFreshWindow } from '../testing/freshWindow';
import { sceneHistoryKey } from '../history/sceneVersions';
import { SCENE_HISTORY_KEY } from './projectStorage';
import { crdtOutboxSettled, getCrdtDoc, listChangedCrdtDocs, observeCrdtDoc, readCrdtOutbox } from '../crdt';
import type { PersistenceEngine } from '../persistence';

let engine: PersistenceEngine;

beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  engine = startFreshWindow();
});
afterEach(() => {
  engine.dispose();
  forgetWindowState('crdt store');
  vi.restoreAllMocks();
});

/** A scene with its words in every place a scene's text or trace is kept. */
async function sceneWithEverything(chapterId: string, title: string) {
  const scene = await fn.dbCreateScene(chapterId, title);
  const words = `The words of ${title}`;
  const content = JSON.stringify({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: words }] }] });
  await fn.dbSaveScene({ id: scene.id, title, wordCount: 4, updatedAt: '', content });
  await fn.dbSaveSceneSnapshot({ sceneId: scene.id, contentJson: content, wordCount: 4 });
  await fn.dbSetTimelinePlacement('p1', { sceneId: scene.id, rowId: 'row-1', offset: 0 });
  fn.dbCreateComment({
    projectId: 'p1', sceneId: scene.id, type: 'note', body: `About ${title}`, authorUserId: 'me', authorRole: 'owner', authorName: 'Me',
    anchor: { markId: `m-${title}`, quote: 'words', prefix: '', suffix: '' },
  });
  const stop = observeCrdtDoc('p1', 'cloud-p1', 'scene', scene.id);
  getCrdtDoc('p1', 'scene', scene.id).getText('default').insert(0, words);
  await crdtOutboxSettled();
  stop();
  const history = JSON.parse(localStorage.getItem(SCENE_HISTORY_KEY) ?? '{}') as Record<string, unknown>;
  history[`p1:${scene.id}`] = [{ id: `h-${scene.id}`, projectId: 'p1', sceneId: scene.id, createdAt: '2026-04-20T10:00:00Z', wordCount: 4, snapshotBase64: '' }];
  localStorage.setItem(SCENE_HISTORY_KEY, JSON.stringify(history));
  localStorage.setItem(`quillstead:quarantine:crdt:p1:scene:${scene.id}:2026-04-20T10:00:00.000Z`, 'unreadable state');
  localStorage.setItem(sceneHistoryKey('p1', scene.id), JSON.stringify([{ id: `v-${scene.id}`, label: 'Manual save', text: words }]));
  return scene;
}

async function bookOfTwoChapters() {
  await fn.dbCreateProject({ id: 'p1', title: 'Book', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '' });
  await fn.dbUpsertTimelineRow('p1', { id: 'row-1', projectId: 'p1', name: 'Main', color: '#fff', order: 0 });
  const one = await fn.dbCreateChapter('p1', 'One');
  const two = await fn.dbCreateChapter('p1', 'Two');
  const doomed = await sceneWithEverything(one.id, 'Doomed');
  const kept = await sceneWithEverything(two.id, 'Kept');
  await engine.persistenceFlushSync();
  return { one, doomed, kept };
}

/** Every stored key or value that still carries the scene's id or its words. */
function tracesOf(sceneId: string, words: string): string[] {
  const hits: string[] = [];
  for (const key of Object.keys(localStorage)) {
    const value = localStorage.getItem(key) ?? '';
    if (key.includes(sceneId) || value.includes(sceneId) || value.includes(words)) hits.push(key);
  }
  return hits;
}

describe.each([
  ['deleting the scene', (ids: { doomed: fn.LocalScene }) => fn.dbDeleteScene(ids.doomed.id)],
  ['deleting its chapter', (ids: { one: fn.LocalChapter }) => fn.dbDeleteChapter(ids.one.id)],
])('%s', (_name, remove) => {
  it('leaves nothing of the scene in storage, except its comments marked deleted, and spares the other scene', async () => {
    const ids = await bookOfTwoChapters();
    const { doomed, kept } = ids;
    localStorage.setItem('quillstead:lastScene:p1', doomed.id);
    const keptBefore = tracesOf(kept.id, 'The words of Kept').sort();
    expect(tracesOf(doomed.id, 'The words of Doomed').length).toBeGreaterThanOrEqual(6);

    await remove(ids as never);
    await engine.persistenceFlushSync();

    // The comment store keeps deleted comments (marked) for the sync; nothing else remains.
    expect(tracesOf(doomed.id, 'The words of Doomed')).toEqual(['quillstead:db:comments']);
    const comments = JSON.parse(localStorage.getItem('quillstead:db:comments')!).data as fn.LocalComment[];
    expect(comments.filter((c) => c.sceneId === doomed.id).every((c) => typeof c.deletedAt === 'string')).toBe(true);
    expect(fn.dbGetCommentsByScene(doomed.id)).toEqual([]);
    expect(listChangedCrdtDocs().map((ref) => ref.docId)).not.toContain(doomed.id);

    expect(tracesOf(kept.id, 'The words of Kept').sort()).toEqual(keptBefore);
    expect(readCrdtOutbox().every((entry) => entry.docId === kept.id)).toBe(true);
    expect(Object.keys(JSON.parse(localStorage.getItem(SCENE_HISTORY_KEY)!))).toEqual([`p1:${kept.id}`]);
    expect(fn.dbGetCommentsByScene(kept.id)).toHaveLength(1);
    expect(await fn.dbListSceneSnapshots(kept.id)).toHaveLength(1);
  });

  it('keeps the "last scene" mark when it names another scene', async () => {
    const ids = await bookOfTwoChapters();
    localStorage.setItem('quillstead:lastScene:p1', ids.kept.id);
    await remove(ids as never);
    expect(localStorage.getItem('quillstead:lastScene:p1')).toBe(ids.kept.id);
  });
});
