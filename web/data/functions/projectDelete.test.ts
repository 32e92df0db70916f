// Deleting a project takes everything of it along, in the domains, the CRDT
// store and local storage, and nothing of any other project.
import { forgetWindowState } from '@/platform/windowState';
import * as fn from './index';
import { startFreshWindow, traceChanges } from '../testing/freshWindow';
import { isProjectKey, SCENE_HISTORY_KEY } from './projectStorage';
import {
  CRDT_OUTBOX_KEY,
  crdtOutboxSettled,
  getCrdtDoc,
  listChangedCrdtDocs,
  observeCrdtDoc,
  readCrdtOutbox,
} from '../crdt';
import { appEvents } from '../events';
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

const project = (id: string): fn.LocalProject => ({
  id, title: id, genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '2026-01-01T00:00:00Z', goal: 1000,
});

function type(projectId: string, docType: 'scene' | 'codex', docId: string, text: string) {
  const doc = getCrdtDoc(projectId, docType, docId);
  doc.getText('default').insert(0, text);
}

/** A project with a record in every domain and every kind of trace in local storage. */
async function projectWithEverything(id: string, planDate: string) {
  await fn.dbCreateProject(project(id));
  const one = await fn.dbCreateChapter(id, 'One');
  const two = await fn.dbCreateChapter(id, 'Two');
  const scene = await fn.dbCreateScene(one.id, 'Opening', { order: 0 });
  await fn.dbCreateScene(two.id, 'Turn', { order: 0 });
  await fn.dbSaveScene({ id: scene.id, title: 'Opening', wordCount: 1, updatedAt: '', content: '{"type":"doc","content":[]}' });
  await fn.dbSaveSceneSnapshot({ sceneId: scene.id, contentJson: '{}', wordCount: 1 });
  await fn.dbSaveWritingSession({ id: `sess-${id}`, projectId: id, date: '2026-04-20', words: 300, duration: 20 });
  await fn.dbSaveFingerprintSnapshot({ projectId: id, capturedAt: '2026-04-20', metricsJson: '{}', ngramsJson: '{}', sourceHash: '0' });
  await fn.dbUpsertWritingPlan(planDate, 'writing', id);
  await fn.dbCreateCodexEntry(id, { name: 'Mara', type: 'character' });
  await fn.dbCreateCanvas(id, 'Board');
  await fn.dbUpsertTimelineRow(id, { id: `row-${id}`, projectId: id, name: 'Main', color: '#fff', order: 0 });
  fn.dbCreateComment({
    projectId: id, sceneId: scene.id, type: 'note', body: 'hm', authorUserId: 'me', authorRole: 'owner', authorName: 'Me',
    anchor: { markId: 'm1', quote: 'q', prefix: '', suffix: '' },
  });
  fn.dbGetCategories(id);

  // Edits of a cloud-linked project: stored CRDT states and outbox entries.
  const stops = [observeCrdtDoc(id, `cloud-${id}`, 'scene', scene.id), observeCrdtDoc(id, `cloud-${id}`, 'codex', 'codex')];
  type(id, 'scene', scene.id, 'Once');
  type(id, 'codex', 'codex', 'Mara');
  await crdtOutboxSettled();
  for (const stop of stops) stop();

  const history = JSON.parse(localStorage.getItem(SCENE_HISTORY_KEY) ?? '{}') as Record<string, unknown>;
  history[`${id}:${scene.id}`] = [{ id: `h-${id}`, projectId: id, sceneId: scene.id, createdAt: '2026-04-20T10:00:00Z', wordCount: 1, snapshotBase64: '' }];
  localStorage.setItem(SCENE_HISTORY_KEY, JSON.stringify(history));

  localStorage.setItem(`qs_writer_memory_${id}`, '# memory');
  localStorage.setItem(`qs_writer_memory_ts_${id}`, '2026-04-20T10:00:00Z');
  localStorage.setItem(`quillstead:lastScene:${id}`, scene.id);
  localStorage.setItem(`quillstead:canvas:last:${id}`, 'canvas-1');
  localStorage.setItem(`quillstead:prompt-history:${id}`, '["p1"]');
  localStorage.setItem(`quillstead:prompt-history:${id}:today`, '{"date":"Mon Apr 20 2026","ids":[]}');
  localStorage.setItem(`planning-filters-${id}`, '[]');
  localStorage.setItem(`qs_chat_sessions_${id}`, '[]');
  localStorage.setItem(`qs_sync_v2_${id}`, JSON.stringify({ projectId: id, cloudProjectId: `cloud-${id}` }));
  return scene;
}

const tracesOf = (id: string) =>
  Object.keys(localStorage).filter((key) => key.includes(id) || (localStorage.getItem(key) ?? '').includes(id));

describe('dbDeleteProject', () => {
  it('leaves no key or value of the project in local storage, and spares its neighbour', async () => {
    await projectWithEverything('doomed', '2099-01-01');
    const kept = await projectWithEverything('kept', '2099-01-02');
    localStorage.setItem('quillstead:lastProject', 'doomed');
    await engine.persistenceFlushSync();
    expect(tracesOf('doomed').length).toBeGreaterThan(10);
    const keptKeys = Object.keys(localStorage).filter((key) => key.includes('kept'));

    await fn.dbDeleteProject('doomed');
    await engine.persistenceFlushSync();

    expect(tracesOf('doomed')).toEqual([]);
    expect(listChangedCrdtDocs().filter((ref) => ref.projectId === 'doomed')).toEqual([]);

    expect(Object.keys(localStorage).filter((key) => key.includes('kept')).sort()).toEqual(keptKeys.sort());
    expect(readCrdtOutbox().map((entry) => entry.projectId)).toEqual(['kept', 'kept']);
    expect(Object.keys(JSON.parse(localStorage.getItem(SCENE_HISTORY_KEY)!))).toEqual([`kept:${kept.id}`]);
    expect(await fn.dbGetChapters('kept')).toHaveLength(2);
    expect(await fn.dbGetWritingSessions('kept')).toHaveLength(1);
    expect(fn.dbGetComments('kept')).toHaveLength(1);
    expect(fn.dbGetCategories('kept')).toHaveLength(5);
    expect(await fn.dbListSceneSnapshots(kept.id)).toHaveLength(1);
    expect((await fn.dbListWritingPlans('2099')).map((p) => p.projectId)).toEqual(['kept']);
  });

  it('marks every domain it emptied, drops the cached reads and announces the delete once', async () => {
    await projectWithEverything('doomed', '2099-01-01');
    const trace = await traceChanges(engine, () => fn.dbDeleteProject('doomed'));
    expect(trace.dirty).toEqual([
      'canvas', 'chapters', 'codex', 'codex-custom-types', 'comment-categories', 'comments', 'fingerprints',
      'projects', 'scene-records', 'scene-snapshots', 'scenes', 'sessions', 'timeline', 'writing-plans',
    ]);
    expect(trace.patterns).toEqual(['canvas:*', 'chapters:*', 'codex-custom-types:*', 'codex:*', 'comments:*', 'scenes:*', 'stats:*', 'timeline:*']);
    expect(trace.events).toEqual(['project:deleted']);
    expect((await fn.dbGetStats()).sessions).toBe((await fn.dbGetGlobalStats()).total_sessions);
  });

  it('removes soft-deleted comments and categories of the project too', async () => {
    const scene = await projectWithEverything('doomed', '2099-01-01');
    const [comment] = fn.dbGetCommentsByScene(scene.id);
    fn.dbSoftDeleteComment(comment.id);
    const category = fn.dbCreateCategory({ projectId: 'doomed', label: 'Pace', color: '#000', order: 9 });
    fn.dbSoftDeleteCategory(category.id);

    await fn.dbDeleteProject('doomed');
    await engine.persistenceFlushSync();
    expect(localStorage.getItem('quillstead:db:comments')).not.toContain('doomed');
    expect(localStorage.getItem('quillstead:db:comment-categories')).not.toContain('doomed');
  });

  it('waits for an outbox entry still being digested, so it cannot land after the sweep', async () => {
    const scene = await projectWithEverything('doomed', '2099-01-01');
    const stop = observeCrdtDoc('doomed', 'cloud-doomed', 'scene', scene.id);
    type('doomed', 'scene', scene.id, 'late ');
    await fn.dbDeleteProject('doomed');
    stop();
    await crdtOutboxSettled();
    expect(localStorage.getItem(CRDT_OUTBOX_KEY)).not.toContain('doomed');
  });

  it('still deletes the records when local storage refuses the sweep', async () => {
    await projectWithEverything('doomed', '2099-01-01');
    const events: string[] = [];
    const onDeleted = ({ projectId }: { projectId: string }) => void events.push(projectId);
    vi.spyOn(Storage.prototype, 'key').mockImplementation(() => {
      throw new Error('denied');
    });
    appEvents.on('project:deleted', onDeleted);
    try {
      await fn.dbDeleteProject('doomed');
    } finally {
      appEvents.off('project:deleted', onDeleted);
    }
    expect((await fn.dbGetProjects()).map((p) => p.id)).not.toContain('doomed');
    expect(events).toEqual(['doomed']);
  });

  it('of an unknown project changes nothing', async () => {
    localStorage.setItem('qs_writer_memory_ghost', '# memory');
    const trace = await traceChanges(engine, () => fn.dbDeleteProject('ghost'));
    expect(trace).toEqual({ dirty: [], patterns: [], events: [] });
    expect(localStorage.getItem('qs_writer_memory_ghost')).toBe('# memory');
  });
});

describe('isProjectKey', () => {
  // [key, project id, belongs to it]
  it.each([
    ['qs_writer_memory_p1', 'p1', true],
    ['qs_writer_memory_ts_p1', 'p1', true],
    ['quillstead:lastScene:p1', 'p1', true],
    ['quillstead:canvas:last:p1', 'p1', true],
    ['quillstead:codex:order:p1', 'p1', true],
    ['quillstead:prompt-history:p1', 'p1', true],
    ['quillstead:prompt-history:p1:today', 'p1', true],
    ['planning-filters-p1', 'p1', true],
    ['qs_sync_v2_p1', 'p1', true],
    ['quillstead:crdt:p1:scene:scene-1', 'p1', true],
    ['quillstead:crdt:p1:canvas:canvas-1', 'p1', true],
    ['quillstead:quarantine:crdt:p1:codex:codex:2026-04-20T10:00:00.000Z', 'p1', true],
    ['quillstead:lastScene:p10', 'p1', false],
    ['qs_writer_memory_p10', 'p1', false],
    ['quillstead:scene-history:v2:p1:scene-1', 'p1', true],
    ['quillstead:scene-history:v2:p10:scene-1', 'p1', false],
    ['quillstead:crdt:p10:scene:scene-1', 'p1', false],
    ['quillstead:crdt:a:b:scene:scene-1', 'a', false],
    ['quillstead:db:scenes', 'scenes', false],
    ['quillstead:db:scenes/scene-1', 'scenes', false],
    ['quillstead:db:scenes/scene-1', 'scene-1', false],
    ['quillstead:crdt:p1:scene:scenes', 'scenes', false],
    ['quillstead:crdt:p1:codex:codex', 'codex', false],
    [SCENE_HISTORY_KEY, 'scene-history', false],
    ['quillstead:lastProject', 'lastProject', false],
    ['qs_writer_memory_', '', false],
  ])('%s of %s: %s', (key, projectId, expected) => {
    expect(isProjectKey(key, projectId)).toBe(expected);
  });
});
