// Repair, whole-project replacement, comments and categories.
import { forgetWindowState } from '@/platform/windowState';
import * as fn from './index';
import { startFreshWindow } from '../testing/freshWindow';
import { storedValue } from '../testing/storedDomains';
import type { PersistenceEngine } from '../persistence';
import { listQuarantined } from '../persistence';
import { appEvents } from '../events';

let engine: PersistenceEngine;

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-04-20T12:00:00Z'), toFake: ['Date', 'setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
  for (const level of ['info', 'warn', 'debug', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
  engine = startFreshWindow();
});
afterEach(() => {
  engine.dispose();
  vi.useRealTimers();
  vi.restoreAllMocks();
  forgetWindowState('comment listeners');
});

const doc = (text: string) => JSON.stringify({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text }] }] });

describe('integrity repair', () => {
  it('keeps every orphan that holds text where the writer finds it, after a safety backup', async () => {
    // A damaged profile as a corrupt envelope leaves it: links to records that are gone.
    await fn.dbDeleteProject('orchard');
    const state = (await import('./context')).state;
    const homeless = { id: 'sc-homeless', chapterId: 'ch-missing', title: 'Homeless', status: 'draft', wordCount: 3, pov: '', act: 1, tags: [], tension: 20, synopsis: '' };
    const lonely = { id: 'sc-lonely' };
    const empty = { id: 'sc-empty' };
    state.chapters.push({ id: 'ch-x', projectId: 'gone', title: 'Orphan chapter', order: 1, updatedAt: '' });
    state.scenes.push(homeless);
    state.sceneRecords.set(lonely.id, { id: lonely.id, title: 'Lonely text', wordCount: 1, updatedAt: '', content: doc('kept') });
    state.sceneRecords.set(empty.id, { id: empty.id, title: 'Empty', wordCount: 0, updatedAt: '', content: fn.EMPTY_SCENE_CONTENT });
    state.canvas.nodes.push({ id: 'n1', projectId: 'x', canvasId: 'c', type: 'idea', position: { x: 0, y: 0 }, data: { label: '', description: '' } });
    state.canvas.edges.push({ id: 'e1', projectId: 'x', canvasId: 'c', source: 'n1', target: 'gone', label: '' });

    const report = await fn.dbIntegrityCheck();
    expect(report).toEqual({
      orphanedChapters: ['ch-x'],
      orphanedScenes: [homeless.id],
      orphanedEdges: ['e1'],
      orphanedSceneRecords: [lonely.id, empty.id],
      missingSceneRecords: [homeless.id],
    });

    expect(await fn.dbRepairIntegrity()).toEqual(report);
    expect(listQuarantined().map((q) => q.label)).toEqual(['repair']);
    expect((await fn.dbGetProjects()).map((p) => p.title)).toEqual(['Recovered']);
    const chapters = await fn.dbGetChapters(fn.RECOVERY_PROJECT_ID);
    expect(chapters.map((c) => c.title).sort()).toEqual(['Orphan chapter', 'Recovered scenes']);
    const recovered = await fn.dbGetScenesByProject(fn.RECOVERY_PROJECT_ID);
    expect(recovered.map((s) => s.title).sort()).toEqual(['Homeless', 'Lonely text']);
    expect(fn.dbGetSceneRecord(lonely.id)!.content).toBe(doc('kept'));
    expect(fn.dbGetSceneRecord(empty.id)).toBeUndefined();
    expect(fn.dbGetSceneRecord(homeless.id)).toBeDefined();
    expect(await fn.dbIntegrityCheck()).toEqual({
      orphanedChapters: [],
      orphanedScenes: [],
      orphanedEdges: [],
      orphanedSceneRecords: [],
      missingSceneRecords: [],
    });
  });

  it('changes nothing when no safety backup can be taken', async () => {
    const state = (await import('./context')).state;
    state.chapters.push({ id: 'ch-x', projectId: 'gone', title: 'Orphan', order: 1, updatedAt: '' });
    const quota = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    await expect(fn.dbRepairIntegrity()).rejects.toThrow(/safety backup/);
    quota.mockRestore();
    expect(state.chapters.find((c) => c.id === 'ch-x')!.projectId).toBe('gone');
  });
});

describe('whole-project replacement', () => {
  const bundle = (overrides: Partial<fn.ProjectBundle> = {}): fn.ProjectBundle => ({
    project: { id: 'orchard', title: 'From the cloud' },
    acts: [],
    chapters: [{ id: 'c1', projectId: 'elsewhere', title: 'Cloud chapter', order: 1, updatedAt: '' }],
    scenes: [{ id: 's1', chapterId: 'c1', title: 'Cloud scene' }],
    sceneTexts: [{ id: 's1', title: 'Cloud scene', wordCount: 2, updatedAt: '', content: doc('cloud text') }],
    codex: [{ id: 'k1', projectId: 'elsewhere', name: 'Cloud entry' }],
    codexTypes: [],
    canvas: { nodes: [], edges: [] },
    sessions: [],
    fingerprints: [],
    ...overrides,
  });

  it('writes every record into the target project and announces the scene texts', async () => {
    const announced: string[] = [];
    appEvents.on('crdt:remote-applied', (e) => announced.push(e.docId));
    await expect(fn.dbReplaceProjectData('orchard', bundle())).resolves.toEqual({ ok: true });
    expect((await fn.dbGetProjects())[0].title).toBe('From the cloud');
    expect((await fn.dbGetChapters('orchard')).map((c) => [c.id, c.projectId])).toEqual([['c1', 'orchard']]);
    expect((await fn.dbGetScenesByProject('orchard')).map((s) => s.id)).toEqual(['s1']);
    expect(fn.dbGetSceneRecord('scene-1')).toBeUndefined();
    expect((await fn.dbGetCodexEntries('orchard')).map((e) => e.name)).toEqual(['Cloud entry']);
    expect(announced).toEqual(['s1']);
    expect(engine.getDirtyDomains()).toEqual([]);
    expect(storedValue<{ id: string }[]>('scene-records')!.map((r) => r.id)).toEqual(['s1']);
  });

  it.each([
    ['a scene text for another project\'s scene', { scenes: [{ id: 's1', chapterId: 'c1', title: 'x' }], sceneTexts: [{ id: 'scene-1', title: '', wordCount: 0, updatedAt: '', content: '' }] }, /no scene in the bundle/],
    ['a chapter id of another project', { chapters: [{ id: 'other-ch', title: 'x' }], scenes: [], sceneTexts: [] }, /belongs to another project/],
    ['a scene whose chapter is missing', { scenes: [{ id: 's1', chapterId: 'nowhere', title: 'x' }] }, /lacks/],
    ['a record without an id', { codex: [{ name: 'x' }] as never }, /invalid bundle at codex\.0\.id/],
  ])('refuses %s and changes nothing', async (_name, overrides, message) => {
    await fn.dbCreateProject({ id: 'other', title: 'Other', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '' });
    const state = (await import('./context')).state;
    state.chapters.push({ id: 'other-ch', projectId: 'other', title: 'Theirs', order: 1, updatedAt: '' });
    const before = JSON.stringify({ chapters: state.chapters, scenes: state.scenes, records: [...state.sceneRecords.values()] });
    const result = await fn.dbReplaceProjectData('orchard', bundle(overrides as Partial<fn.ProjectBundle>));
    expect(result.ok).toBe(false);
    expect(result.ok === false && result.error).toMatch(message);
    expect(JSON.stringify({ chapters: state.chapters, scenes: state.scenes, records: [...state.sceneRecords.values()] })).toBe(before);
  });

  it('keeps the previous records and reports failure when the write fails', async () => {
    await engine.persistenceFlushSync();
    const storedRecords = () => storedValue('scene-records');
    const storedBefore = storedRecords();
    const real = Storage.prototype.setItem;
    let failed = false;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
      if (!failed && key.startsWith('quillstead:db:scene-records/')) {
        failed = true;
        throw new DOMException('full', 'QuotaExceededError');
      }
      return real.call(this, key, value);
    });
    const result = await fn.dbReplaceProjectData('orchard', bundle());
    expect(result.ok).toBe(false);
    expect((await fn.dbGetScenesByProject('orchard')).map((s) => s.id)).toContain('scene-1');
    expect(storedRecords()).toEqual(storedBefore);
    expect(JSON.parse(localStorage.getItem('quillstead:db:chapters')!).data.map((c: { id: string }) => c.id)).toEqual(['chapter-3', 'chapter-4']);
  });

  it('keeps the text of a scene the bundle sends without one', async () => {
    const result = await fn.dbReplaceProjectData(
      'orchard',
      bundle({ chapters: [{ id: 'chapter-3', title: 'Kept' }], scenes: [{ id: 'scene-1', chapterId: 'chapter-3', title: 'Kept' }], sceneTexts: [] }),
    );
    expect(result).toEqual({ ok: true });
    expect(fn.dbGetSceneRecord('scene-1')!.wordCount).toBe(183);
  });
});

describe('comments', () => {
  const base = {
    projectId: 'orchard',
    sceneId: 'scene-1',
    type: 'note' as const,
    body: 'hm',
    authorUserId: 'local-user',
    authorRole: 'owner',
    authorName: 'Me',
    anchor: { markId: 'm', quote: 'q', prefix: '', suffix: '' },
  };

  it('threads replies to the first comment and soft-deletes', () => {
    const heard: [string, string][] = [];
    fn.onCommentChange((id, kind) => heard.push([id, kind]));
    fn.onCommentChange(() => {
      throw new Error('a broken listener');
    });
    const root = fn.dbCreateComment(base);
    const reply = fn.dbCreateComment({ ...base, parentId: root.id });
    const replyToReply = fn.dbCreateComment({ ...base, parentId: reply.id });
    expect([root.threadRootId, reply.threadRootId, replyToReply.threadRootId]).toEqual([root.id, root.id, root.id]);
    fn.dbSoftDeleteComment(reply.id);
    expect(fn.dbGetCommentsByScene('scene-1').map((c) => c.id)).toEqual([root.id, replyToReply.id]);
    expect(fn.dbGetCommentById(reply.id)).toBeUndefined();
    fn.dbResolveComment(root.id, true);
    expect(heard.map(([, kind]) => kind)).toEqual(['upsert', 'upsert', 'upsert', 'delete', 'upsert']);
  });

  it('adds the built-in categories once, refuses deleting them or a used one', () => {
    const heard: string[] = [];
    fn.onCommentCategoryChange((id) => heard.push(id));
    const categories = fn.dbGetCategories('orchard');
    expect(categories.map((c) => [c.builtInKey, c.order])).toEqual([
      ['plot', 0],
      ['style', 1],
      ['factcheck', 2],
      ['dialogue', 3],
      ['continuity', 4],
    ]);
    expect(fn.dbGetCategories('orchard')).toHaveLength(5);
    expect(() => fn.dbSoftDeleteCategory(categories[0].id)).toThrow(fn.BuiltInCategoryError);

    const mine = fn.dbCreateCategory({ projectId: 'orchard', label: 'Pacing', color: '#000', order: 9 });
    fn.dbCreateComment({ ...base, category: 'plot' });
    fn.dbCreateComment({ ...base, category: mine.id });
    expect(fn.dbCountCommentsByCategory(categories[0].id)).toBe(1);
    expect(() => fn.dbSoftDeleteCategory(mine.id)).toThrow(new fn.CategoryInUseError(1));
    fn.dbGetCommentsByScene('scene-1').forEach((c) => fn.dbSoftDeleteComment(c.id));
    fn.dbSoftDeleteCategory(mine.id);
    expect(fn.dbGetCategories('orchard').map((c) => c.label)).not.toContain('Pacing');
    expect(heard).toEqual([mine.id, mine.id]);
  });
});
