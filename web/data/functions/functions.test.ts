// The data functions against the real persistence engine over jsdom's local
// storage: what each write marks, invalidates and announces.
import * as fn from './index';
import { startFreshWindow, startFreshWindowAsking, traceChanges } from '../testing/freshWindow';
import { isKeyOf, storedValue } from '../testing/storedDomains';
import type { PersistenceEngine } from '../persistence';

let engine: PersistenceEngine;

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-04-20T12:00:00Z'), toFake: ['Date', 'setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  engine = startFreshWindow();
});
afterEach(() => {
  engine.dispose();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const project = (id: string): fn.LocalProject => ({
  id,
  title: id,
  genre: '',
  emoji: '',
  cover: '',
  words: 0,
  chapters: 0,
  progress: 0,
  updatedAt: '2026-01-01T00:00:00Z',
});

type Case = [string, () => Promise<unknown> | unknown, string[], string[], string[]];

// [function, call on the tutorial data, dirty domains, invalidated patterns, events]
const writes: Case[] = [
  ['dbCreateProject', () => fn.dbCreateProject(project('p2')), ['projects'], ['stats:*'], ['project:created']],
  ['dbUpdateProject', () => fn.dbUpdateProject('orchard', { title: 'T' }), ['projects'], [], ['project:updated']],
  [
    'dbDeleteProject',
    () => fn.dbDeleteProject('orchard'),
    ['canvas', 'chapters', 'codex', 'codex-custom-types', 'projects', 'scene-records', 'scenes', 'sessions'],
    ['canvas:*', 'chapters:*', 'codex-custom-types:*', 'codex:*', 'scenes:*', 'stats:*'],
    ['project:deleted'],
  ],
  ['dbSaveWritingSession', () => fn.dbSaveWritingSession({ id: 's', projectId: 'orchard', date: '2026-04-20', words: 5, duration: 1 }), ['sessions'], ['stats:*'], []],
  ['dbCreateAct', () => fn.dbCreateAct('orchard', 'Act X'), ['acts'], [], []],
  ['dbGetActs (derives)', () => fn.dbGetActs('orchard'), ['acts', 'chapters'], ['chapters:*'], []],
  ['dbCreateChapter', () => fn.dbCreateChapter('orchard', 'New'), ['chapters'], ['chapters:*'], ['chapter:created']],
  ['dbRenameChapter', () => fn.dbRenameChapter('chapter-3', 'R'), ['chapters'], ['chapters:*'], []],
  ['dbReorderChapters', () => fn.dbReorderChapters(['chapter-4', 'chapter-3']), ['chapters'], ['chapters:*'], []],
  ['dbDeleteChapter', () => fn.dbDeleteChapter('chapter-4'), ['chapters', 'scene-records', 'scenes'], ['chapters:*', 'scenes:*', 'stats:*'], []],
  ['dbCreateScene', () => fn.dbCreateScene('chapter-3', 'S'), ['scene-records', 'scenes'], ['scenes:*', 'stats:*'], ['scene:created']],
  ['dbUpdateScene', () => fn.dbUpdateScene('scene-1', { status: 'draft' }), ['scene-records', 'scenes'], ['scenes:*'], []],
  ['dbUpdateSceneTitle', () => fn.dbUpdateSceneTitle('scene-1', 'T'), ['scene-records', 'scenes'], ['scenes:*'], []],
  ['dbReorderScenes', () => fn.dbReorderScenes(['scene-2', 'scene-1']), ['scenes'], ['scenes:*'], []],
  ['dbDeleteScene', () => fn.dbDeleteScene('scene-1'), ['scene-records', 'scenes'], ['scenes:*', 'stats:*'], ['scene:deleted']],
  [
    'dbSaveScene',
    () => fn.dbSaveScene({ id: 'scene-1', title: 'x', wordCount: 2, updatedAt: '', content: '{}' }),
    ['scene-records', 'scenes'],
    ['scenes:*', 'stats:*'],
    ['scene:saved'],
  ],
  ['dbCreateCodexEntry', () => fn.dbCreateCodexEntry('orchard', { name: 'N', type: 'item' }), ['codex'], ['codex:*', 'stats:*'], ['codex:created']],
  ['dbUpdateCodexEntry', () => fn.dbUpdateCodexEntry('codex-1', { name: 'N' }), ['codex'], ['codex:*'], ['codex:updated']],
  ['dbDeleteCodexEntry', () => fn.dbDeleteCodexEntry('codex-1'), ['codex'], ['codex:*', 'stats:*'], ['codex:deleted']],
  ['dbCreateCodexCustomType', () => fn.dbCreateCodexCustomType('orchard', 'Ship'), ['codex-custom-types'], ['codex-custom-types:*'], []],
  ['dbCreateCanvas', () => fn.dbCreateCanvas('orchard', 'Two'), ['canvas'], [], []],
  ['dbUpsertCanvasNode', () => fn.dbUpsertCanvasNode('orchard', { id: 'n9', projectId: 'x', type: 'idea', position: { x: 0, y: 0 }, data: { label: '', description: '' } }), ['canvas'], ['canvas:*'], []],
  ['dbDeleteCanvasNode', () => fn.dbDeleteCanvasNode('node-1'), ['canvas'], ['canvas:*'], []],
  ['dbUpdateCanvasNodePositions', () => fn.dbUpdateCanvasNodePositions([{ id: 'node-1', position: { x: 1, y: 2 } }]), ['canvas'], ['canvas:*'], []],
  ['dbUpsertTimelineRow', () => fn.dbUpsertTimelineRow('orchard', { id: 'r1', projectId: '', name: 'A', color: '#fff', order: 0 }), ['timeline'], ['timeline:*'], []],
  ['dbSaveFingerprintSnapshot', () => fn.dbSaveFingerprintSnapshot({ projectId: 'orchard', capturedAt: 'a', metricsJson: '{}', ngramsJson: '{}', sourceHash: '1' }), ['fingerprints'], [], []],
  ['dbSaveSceneSnapshot', () => fn.dbSaveSceneSnapshot({ sceneId: 'scene-1', contentJson: '{}', wordCount: 0 }), ['scene-snapshots'], [], []],
  ['dbUpsertWritingPlan', () => fn.dbUpsertWritingPlan('2026-04-21', 'writing', 'orchard'), ['writing-plans'], [], []],
  ['dbUpsertAppointment', () => fn.dbUpsertAppointment({ title: 'A', startTs: 1, endTs: 2, allDay: false, recurrence: null }), ['appointments'], [], []],
  ['dbSaveAiSettings', () => fn.dbSaveAiSettings({ model: 'm' }), ['ai-settings'], [], []],
];

describe('each write marks, invalidates and announces', () => {
  it.each(writes)('%s', async (_name, run, dirty, patterns, events) => {
    const trace = await traceChanges(engine, run);
    expect(trace.dirty).toEqual([...dirty].sort());
    expect(trace.patterns).toEqual([...patterns].sort());
    expect(trace.events).toEqual(events);
  });

  it.each([
    ['dbUpdateProject', () => fn.dbUpdateProject('nope', {})],
    ['dbDeleteChapter', () => fn.dbDeleteChapter('nope')],
    ['dbUpdateScene', () => fn.dbUpdateScene('nope', {})],
    ['dbDeleteCodexEntry', () => fn.dbDeleteCodexEntry('nope')],
    ['dbDeleteCanvasEdge', () => fn.dbDeleteCanvasEdge('nope')],
    ['dbUpdateCanvasNodePositions', () => fn.dbUpdateCanvasNodePositions([{ id: 'nope', position: { x: 1, y: 2 } }])],
  ])('%s of an unknown id changes nothing', async (_name, run) => {
    const trace = await traceChanges(engine, run);
    expect(trace).toEqual({ dirty: [], patterns: [], events: [] });
  });

  it('reads change nothing', async () => {
    const trace = await traceChanges(engine, async () => {
      await fn.dbGetProjects();
      await fn.dbGetScenesByProject('orchard');
      await fn.dbGetCodexEntries('orchard');
      await fn.dbGetCanvas('orchard');
      await fn.dbSearchSceneContent('orchard', 'lamp');
      await fn.dbGetStats();
    });
    expect(trace).toEqual({ dirty: [], patterns: [], events: [] });
  });
});

describe('records handed out are copies', () => {
  it('mutating a read result or a given record leaves the domain alone', async () => {
    const [first] = await fn.dbGetProjects();
    first.title = 'mutated';
    const scenes = await fn.dbGetScenesByProject('orchard');
    scenes[0].tags.push('mutated');
    const given = project('p2');
    await fn.dbCreateProject(given);
    given.title = 'changed later';

    expect((await fn.dbGetProjects()).map((p) => p.title)).toEqual(['Welcome to Quillstead — Tutorial', 'p2']);
    expect((await fn.dbGetScenesByProject('orchard'))[0].tags).toEqual(['tutorial', 'start-here']);
    const record = fn.dbGetSceneRecord('scene-1')!;
    record.content = '';
    expect(fn.dbGetSceneRecord('scene-1')!.content).not.toBe('');
    expect(engine.getDirtyDomains()).toEqual(['projects']);
  });
});

describe('the tutorial seed', () => {
  it('arrives on a true first run and is written at once', async () => {
    expect((await fn.dbGetProjects()).map((p) => p.id)).toEqual(['orchard']);
    await vi.runOnlyPendingTimersAsync();
    for (const key of ['projects', 'chapters', 'scenes', 'scene-records', 'codex', 'sessions', 'canvas']) {
      expect(storedValue(key), key).not.toBeNull();
    }
    const canvas = JSON.parse(localStorage.getItem('quillstead:db:canvas')!).data;
    expect(new Set(canvas.nodes.map((n: { canvasId: string }) => n.canvasId)).size).toBe(1);
    expect(canvas.canvases).toMatchObject([{ name: 'Main', order: 0, projectId: 'orchard' }]);
  });

  it.each([
    ['projects in the native database', { projects: 2, backups: false }, false],
    ['automatic backups', { projects: 0, backups: true }, false],
    ['nothing anywhere (a true first run)', { projects: 0, backups: false }, true],
  ])('over a store without domains but with %s: tutorial %s', async (_case, found, seeded) => {
    engine.dispose();
    localStorage.clear();
    engine = await startFreshWindowAsking({ nativeProjectCount: async () => found.projects, backupsPresent: async () => found.backups });
    expect((await fn.dbGetProjects()).length > 0).toBe(seeded);
    expect(fn.localDataMissing()).toBe(!seeded);
    await vi.runOnlyPendingTimersAsync();
    expect(localStorage.getItem('quillstead:db:projects') !== null).toBe(seeded);
  });

  it('does not come back into lists the writer emptied', async () => {
    await fn.dbDeleteProject('orchard');
    for (const entry of await fn.dbGetCodexEntries('orchard')) await fn.dbDeleteCodexEntry(entry.id);
    await engine.persistenceFlushSync();
    engine.dispose();
    engine = startFreshWindow();
    expect(await fn.dbGetProjects()).toEqual([]);
    expect(await fn.dbGetCodexEntries('orchard')).toEqual([]);
  });

  it('does not come back when a domain could not be read', async () => {
    await engine.persistenceFlushSync();
    localStorage.setItem('quillstead:db:projects', '{"schemaVersion":1,"data":[{"id":');
    engine.dispose();
    engine = startFreshWindow();
    expect(await fn.dbGetProjects()).toEqual([]);
    expect((await fn.dbGetScenesByProject('orchard')).length).toBe(6);
  });

  it.each([
    ['only one domain holds text', { 'quillstead:db:appointments': '{"schemaVersion":1,"data":[]}' }, []],
    ['every stored text is empty', { 'quillstead:db:projects': '', 'quillstead:db:scenes': '' }, ['orchard']],
  ])('a start where %s shows projects %j', async (_case, stored, projectIds) => {
    engine.dispose();
    localStorage.clear();
    for (const [key, text] of Object.entries(stored)) localStorage.setItem(key, text);
    engine = startFreshWindow();
    expect((await fn.dbGetProjects()).map((p) => p.id)).toEqual(projectIds);
  });

  it('a second start leaves migrated canvas ids as they are', async () => {
    await engine.persistenceFlushSync();
    const before = localStorage.getItem('quillstead:db:canvas');
    engine.dispose();
    engine = startFreshWindow();
    expect(engine.getDirtyDomains()).toEqual([]);
    await engine.persistenceFlushSync();
    expect(localStorage.getItem('quillstead:db:canvas')).toBe(before);
  });
});

describe('acts derived from scenes', () => {
  it('makes one act per scene act number and assigns chapters by majority', async () => {
    await fn.dbCreateProject(project('p'));
    const a = await fn.dbCreateChapter('p', 'A');
    const b = await fn.dbCreateChapter('p', 'B');
    await fn.dbCreateScene(a.id, '1', { act: 1 });
    await fn.dbCreateScene(a.id, '2', { act: 1 });
    await fn.dbCreateScene(b.id, '3', { act: 3 });
    await fn.dbCreateScene(b.id, '4', { act: 1 });
    const acts = await fn.dbGetActs('p');
    expect(acts.map((x) => [x.label, x.order])).toEqual([['Act 1', 1], ['Act 3', 2]]);
    const chapters = await fn.dbGetChapters('p');
    // Chapter B ties 1:1 between acts 1 and 3: the smaller number wins.
    expect(chapters.map((c) => c.actId)).toEqual([acts[0].id, acts[0].id]);
    expect(await fn.dbGetActs('p')).toEqual(acts);
  });
});

describe('timeline placement', () => {
  it('rounds, places the new one first among equals and pushes overlaps along', async () => {
    await fn.dbSetTimelinePlacement('orchard', { sceneId: 'a', rowId: 'r', offset: 0, span: 3 });
    await fn.dbSetTimelinePlacement('orchard', { sceneId: 'b', rowId: 'r', offset: 3, span: 2 });
    const placed = await fn.dbSetTimelinePlacement('orchard', { sceneId: 'c', rowId: 'r', offset: 2.6 });
    expect(placed).toMatchObject({ offset: 3, span: 3 });
    const { placements } = await fn.dbGetTimeline('orchard');
    expect(placements.map((p) => [p.sceneId, p.offset])).toEqual([['a', 0], ['c', 3], ['b', 6]]);
  });

  it('moves a scene between rows, leaving one placement per scene', async () => {
    await fn.dbSetTimelinePlacement('orchard', { sceneId: 'a', rowId: 'r1', offset: 0 });
    await fn.dbSetTimelinePlacement('orchard', { sceneId: 'a', rowId: 'r2', offset: -4, span: 0 });
    const { placements } = await fn.dbGetTimeline('orchard');
    expect(placements).toEqual([{ sceneId: 'a', projectId: 'orchard', rowId: 'r2', offset: 0, span: 1 }]);
  });
});

describe('scene texts', () => {
  it('checks for stale writes', async () => {
    const stored = fn.dbGetSceneRecord('scene-1')!;
    await fn.dbSaveScene({ ...stored, wordCount: 1 }, stored.updatedAt);
    await expect(fn.dbSaveScene({ ...stored, wordCount: 2 }, stored.updatedAt)).rejects.toThrow(
      'Stale write: scene scene-1 was modified after you loaded it.',
    );
    expect(fn.dbGetSceneRecord('scene-1')!.wordCount).toBe(1);
    expect((await fn.dbGetScenesByProject('orchard'))[0].wordCount).toBe(1);
  });

  it('finds text with a snippet', async () => {
    const [hit] = await fn.dbSearchSceneContent('orchard', 'FOURTEENTH LAMP');
    expect(hit).toMatchObject({ sceneId: 'welcome-scene-5', chapterTitle: 'Chapter 2 — Your First Story' });
    expect(hit.snippet.startsWith('…')).toBe(true);
    expect(hit.snippet.toLowerCase()).toContain('fourteenth lamp');
  });
});

describe('scene metadata stored one key per scene', () => {
  const SCENES_KEY = 'quillstead:db:scenes';
  /** The domain keys a step writes or removes (the journal aside). */
  async function keysTouchedBy(step: () => Promise<unknown>) {
    await engine.persistenceFlushSync();
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    const removeItem = vi.spyOn(Storage.prototype, 'removeItem');
    await step();
    await engine.persistenceFlushSync();
    const keys = [...setItem.mock.calls, ...removeItem.mock.calls].map(([key]) => String(key)).filter((key) => key.startsWith('quillstead:db:'));
    setItem.mockRestore();
    removeItem.mockRestore();
    return [...new Set(keys)].sort();
  }
  const restart = async () => {
    await engine.persistenceFlushSync();
    engine.dispose();
    engine = startFreshWindow();
  };

  it("the editor's save of one scene writes that scene's text and metadata keys, nothing else", async () => {
    const stored = fn.dbGetSceneRecord('scene-1')!;
    const keys = await keysTouchedBy(() => fn.dbSaveScene({ ...stored, wordCount: stored.wordCount + 7, content: '{"type":"doc"}' }, stored.updatedAt));
    expect(keys).toEqual(['quillstead:db:scene-records/scene-1', `${SCENES_KEY}/scene-1`]);
    expect(storedValue<fn.LocalScene[]>('scenes')!.find((s) => s.id === 'scene-1')!.wordCount).toBe(stored.wordCount + 7);
  });

  it.each([
    ['a change of details', () => fn.dbUpdateScene('scene-2', { status: 'revised' })],
    ['a new title', () => fn.dbUpdateSceneTitle('scene-2', 'Renamed')],
    ['a new font', () => fn.dbUpdateSceneStyle('scene-2', { fontFamily: 'serif' })],
  ])("%s writes that scene's metadata key and no other scene's", async (_name, step) => {
    const keys = await keysTouchedBy(step);
    expect(keys.filter((key) => isKeyOf('scenes', key))).toEqual([`${SCENES_KEY}/scene-2`]);
  });

  it('a reorder within a chapter writes the moved scenes only and loads in that order after a restart', async () => {
    const chapterId = fn.dbGetSceneRecord('scene-1') && (await fn.dbGetScenesByProject('orchard')).find((s) => s.id === 'scene-1')!.chapterId;
    const inChapter = async () => (await fn.dbGetScenesByProject('orchard')).filter((s) => s.chapterId === chapterId);
    const before = await inChapter();
    expect(before.length).toBeGreaterThan(1);
    const reversed = [...before].reverse().map((s) => s.id);
    const keys = await keysTouchedBy(() => fn.dbReorderScenes(reversed));
    expect(keys.length).toBeGreaterThan(0);
    expect(keys.every((key) => isKeyOf('scenes', key))).toBe(true);
    const ordered = (list: fn.LocalScene[]) => [...list].sort((a, b) => (a.order ?? 0) - (b.order ?? 0)).map((s) => s.id);
    const listBefore = (await fn.dbGetAllScenes()).map((s) => s.id);
    await restart();
    expect(ordered(await inChapter())).toEqual(reversed);
    // The list itself loads in the order memory held.
    expect((await fn.dbGetAllScenes()).map((s) => s.id)).toEqual(listBefore);
  });

  it('an older store with the whole list under one key moves to a key per scene at the first start, the same list', async () => {
    await engine.persistenceFlushSync();
    const list = storedValue<fn.LocalScene[]>('scenes')!;
    engine.dispose();
    for (const key of Object.keys(localStorage)) if (isKeyOf('scenes', key)) localStorage.removeItem(key);
    localStorage.setItem(SCENES_KEY, JSON.stringify({ schemaVersion: 1, savedAt: '2025-01-01T00:00:00.000Z', data: list }));
    engine = startFreshWindow();
    expect(await fn.dbGetAllScenes()).toEqual(list);
    expect(localStorage.getItem(SCENES_KEY)).toBeNull();
    expect(Object.keys(localStorage).filter((key) => key.startsWith(`${SCENES_KEY}/`))).toHaveLength(list.length);
    expect(storedValue('scenes')).toEqual(list);
  });
});

describe('scene texts read at first use', () => {
  const RECORDS_KEY = 'quillstead:db:scene-records';

  // A second window's start over the stored tutorial, counting reads of the scene texts.
  async function restartCountingReads() {
    await engine.persistenceFlushSync();
    engine.dispose();
    const getItem = vi.spyOn(Storage.prototype, 'getItem');
    engine = startFreshWindow();
    return () => getItem.mock.calls.filter(([key]) => isKeyOf('scene-records', String(key))).length;
  }

  it('are not read by the start or by the project lists', async () => {
    const reads = await restartCountingReads();
    await fn.dbGetProjects();
    await fn.dbGetChapters('orchard');
    await fn.dbGetScenesByProject('orchard');
    expect(reads()).toBe(0);
    expect(fn.dbGetSceneRecord('scene-1')?.id).toBe('scene-1');
    const readsOfFirstUse = reads();
    expect(readsOfFirstUse).toBeGreaterThan(0);
    fn.dbGetSceneRecord('scene-2');
    expect(reads()).toBe(readsOfFirstUse);
  });

  it('are read before a change, so a write keeps every other scene', async () => {
    await engine.persistenceFlushSync();
    const before = storedValue<{ id: string }[]>('scene-records')!;
    await restartCountingReads();
    await fn.dbSaveScene({ id: 'scene-1', title: 'x', wordCount: 2, updatedAt: '', content: '{"type":"doc"}' });
    await engine.persistenceFlushSync();
    const after = storedValue<{ id: string; content: string }[]>('scene-records')!;
    expect(after.map((r) => r.id).sort()).toEqual(before.map((r) => r.id).sort());
    expect(after.find((r) => r.id === 'scene-1')?.content).toBe('{"type":"doc"}');
  });

  it('an unreadable store is kept aside at first use and never written over on recovery', async () => {
    await engine.persistenceFlushSync();
    engine.dispose();
    // A store of the older layout, the whole list under one key, that cannot be read.
    for (const key of Object.keys(localStorage)) if (isKeyOf('scene-records', key)) localStorage.removeItem(key);
    localStorage.setItem(RECORDS_KEY, '{"schemaVersion":1,"data":[{"id":');
    localStorage.setItem('quillstead:persistence:journal', JSON.stringify({ startedAt: 'x', domains: ['scene-records'], status: 'failed' }));
    engine = startFreshWindow();
    expect(await engine.recoverFromJournal()).toBe(true);
    expect(localStorage.getItem(RECORDS_KEY)).toBe('{"schemaVersion":1,"data":[{"id":');
    expect(Object.keys(localStorage).some((k) => k.startsWith('quillstead:quarantine:domain:scene-records:'))).toBe(true);
    expect(fn.dbGetSceneRecord('scene-1')).toBeUndefined();
  });
});

describe('AI settings and keys', () => {
  it('keeps keys out of local storage and forgets an emptied key map', async () => {
    const saved = await fn.dbSaveAiSettings({ provider: 'OpenAI', apiKeys: { OpenAI: 'sk-secret' }, apiKey: 'sk-secret' });
    expect(saved.apiKeys).toEqual({ OpenAI: 'sk-secret' });
    await engine.persistenceFlushSync();
    const everything = Object.keys(localStorage).map((k) => localStorage.getItem(k)).join('\n');
    expect(everything).not.toContain('sk-secret');
    expect((await fn.dbGetAiSettings()).apiKeys).toEqual({ OpenAI: 'sk-secret' });
    expect((await fn.dbSaveAiSettings({ apiKeys: {} })).apiKeys).toEqual({});
  });

  it('reports a key the keyring refused and keeps it for the session', async () => {
    const { appEvents } = await import('../events');
    const { installFakeHost, removeFakeHost } = await import('../../platform/testing/fakeNativeHost');
    const host = installFakeHost();
    host.invoke = async (command) => {
      if (command === 'store_secure_value') throw 'no secret service';
      return null;
    };
    const reported = vi.fn();
    appEvents.on('secure:key-not-stored', reported);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    try {
      const saved = await fn.dbSaveAiSettings({ apiKeys: { Anthropic: 'k' } });
      expect(saved.apiKeys).toEqual({ Anthropic: 'k' });
      expect(reported).toHaveBeenCalledTimes(1);
      expect((await fn.dbGetAiSettings()).apiKeys).toEqual({ Anthropic: 'k' });
    } finally {
      appEvents.off('secure:key-not-stored', reported);
      removeFakeHost();
    }
  });

  it('normalises the persona', async () => {
    await fn.dbSaveAiSettings({ aiPersona: 'executor' });
    expect((await fn.dbGetAiSettings()).aiPersona).toBe('concise');
  });
});
