import type { AccessGrant } from '../../account/types';
import { accessCaps, canSeePage, isParagraphOccupied } from './access';
import { createAppStore } from './appStore';

const scene = (id: string) => ({ id, chapterId: 'c', title: id, status: 'draft', wordCount: 0, pov: '', act: 1, tags: [], tension: 20, synopsis: '' });
const project = (id: string) => ({ id, title: id, genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '' });

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-04-20T09:00:00') });
});
afterEach(() => vi.useRealTimers());

describe('toasts', () => {
  it('keeps the last four and drops each 4000 ms after its own push', () => {
    const store = createAppStore();
    const push = (title: string) => store.getState().ui.pushToast({ tone: 'info', title });
    push('1');
    vi.advanceTimersByTime(1000);
    ['2', '3', '4', '5'].forEach(push);
    expect(store.getState().ui.toasts.map((t) => t.title)).toEqual(['2', '3', '4', '5']);
    vi.advanceTimersByTime(3999);
    expect(store.getState().ui.toasts).toHaveLength(4);
    vi.advanceTimersByTime(1);
    expect(store.getState().ui.toasts).toEqual([]);
  });
});

describe('editor dirty flag', () => {
  it('tells subscribers when it changes, and not when it is set again as it is (every keystroke sets it)', () => {
    const store = createAppStore();
    const seen: boolean[] = [];
    const stop = store.subscribe((next) => seen.push(next.ui.editorDirty));
    const { setEditorDirty } = store.getState().ui;
    [true, true, true, false, false, true].forEach(setEditorDirty);
    stop();
    expect(seen).toEqual([true, false, true]);
    expect(store.getState().ui.editorDirty).toBe(true);
  });
});

describe('projects slice', () => {
  it.each([
    ['keeps an active project that is in the list', 'b', ['a', 'b'], 'b'],
    ['falls back to the first project', 'x', ['a', 'b'], 'a'],
    ['has none for an empty list', 'a', [], null],
  ])('setProjects %s', (_name, active, ids, expected) => {
    const store = createAppStore();
    store.setState((s) => ({ projects: { ...s.projects, activeProjectId: active } }));
    store.getState().projects.setProjects(ids.map(project));
    expect(store.getState().projects.activeProjectId).toBe(expected);
  });

  it.each([
    ['keeps an active scene that is in the list', 's2', ['s1', 's2'], 's2'],
    ['takes the first scene when none is active', null, ['s1', 's2'], 's1'],
    ['does not stay on a scene the list lacks', 'gone', ['s1'], 's1'],
  ])('setScenes %s', (_name, active, ids, expected) => {
    const store = createAppStore();
    store.setState((s) => ({ projects: { ...s.projects, activeSceneId: active } }));
    store.getState().projects.setScenes(ids.map(scene));
    expect(store.getState().projects.activeSceneId).toBe(expected);
  });

  it('switching projects restores that project\'s last scene; the same id keeps the scene', () => {
    localStorage.setItem('quillstead:lastScene:p2', 's9');
    const store = createAppStore();
    const { projects } = store.getState();
    projects.setActiveProject('p1');
    store.getState().projects.setActiveScene('s1');
    store.getState().projects.setActiveProject('p1');
    expect(store.getState().projects.activeSceneId).toBe('s1');
    store.getState().projects.setActiveProject('p2');
    expect(store.getState().projects.activeSceneId).toBe('s9');
    expect(localStorage.getItem('quillstead:lastProject')).toBe('p2');
    expect(localStorage.getItem('quillstead:lastScene:p1')).toBe('s1');
  });

  it('an action replaces only its own slice', () => {
    const store = createAppStore();
    const before = store.getState();
    store.getState().projects.toggleChapter('c1');
    const after = store.getState();
    expect(after.projects).not.toBe(before.projects);
    expect([after.ui, after.ai, after.auth, after.sync, after.collab]).toEqual([before.ui, before.ai, before.auth, before.sync, before.collab]);
    expect(after.ui).toBe(before.ui);
  });

  it('starts without invented projects or figures', () => {
    const state = createAppStore().getState();
    expect(state.projects.projects).toEqual([]);
    expect(state.stats.totalWords).toBe(0);
  });
});

describe('stored preferences', () => {
  it.each([
    ['today', '2026-04-20', 420],
    ['yesterday', '2026-04-19', 0],
  ])('daily words from %s', (_name, date, expected) => {
    localStorage.setItem('qs_daily_words', JSON.stringify({ date, words: 420 }));
    expect(createAppStore().getState().ui.dailyWords).toBe(expected);
  });

  it('writes the welcome notices once; an unreadable list gives none and is not rewritten', () => {
    expect(createAppStore().getState().notifications.map((n) => n.id)).toEqual(['n1', 'n2']);
    expect(localStorage.getItem('quillstead:notifications')).not.toBeNull();
    localStorage.setItem('quillstead:notifications', '{broken');
    expect(createAppStore().getState().notifications).toEqual([]);
    expect(localStorage.getItem('quillstead:notifications')).toBe('{broken');
  });
});

describe('themes', () => {
  it('refuses to delete the last visible built-in theme', () => {
    localStorage.setItem(
      'quillstead:removed-builtins',
      JSON.stringify(['noir-ink', 'paper-light', 'sapphire-night', 'sage-dusk', 'ember-rust']),
    );
    const store = createAppStore();
    const before = store.getState().ui;
    expect(store.getState().ui.deleteTheme('literary-dark')).toBe(false);
    expect(store.getState().ui).toBe(before);
  });

  it('deleting the selected built-in falls back to the first visible one', () => {
    const store = createAppStore();
    store.getState().ui.setTheme('noir-ink');
    expect(store.getState().ui.deleteTheme('noir-ink')).toBe(true);
    expect(store.getState().ui.themeId).toBe('literary-dark');
    expect(JSON.parse(localStorage.getItem('quillstead:removed-builtins')!)).toEqual(['noir-ink']);
  });
});

describe('inbox and sync', () => {
  it('markInboxRead lowers the unread count only for an unread item', () => {
    const store = createAppStore();
    const item = (id: string, read: boolean) => ({ id, kind: 'mention', projectId: null, sceneId: null, commentId: null, actorEmail: null, preview: '', read, createdAt: '' });
    store.getState().setInbox([item('a', false), item('b', true)], 1);
    store.getState().markInboxRead('b');
    store.getState().markInboxRead('nope');
    expect(store.getState().inboxUnread).toBe(1);
    store.getState().markInboxRead('a');
    store.getState().markInboxRead('a');
    expect(store.getState().inboxUnread).toBe(0);
  });

  it('sync actions leave projects without a state alone and track batch ids', () => {
    const store = createAppStore();
    store.getState().sync.setSyncStatus('p', 'error');
    expect(store.getState().sync.projectSyncStates).toEqual({});
    store.getState().sync.enableSync('p', 'cloud-1');
    store.getState().sync.enqueueBatch({ id: 'b1', projectId: 'p' });
    expect(store.getState().sync.projectSyncStates.p.pendingBatchIds).toEqual(['b1']);
    store.getState().sync.setSyncError('p', 'boom');
    expect(store.getState().sync.projectSyncStates.p.status).toBe('error');
    store.getState().sync.dequeueBatch('b1');
    expect(store.getState().sync.projectSyncStates.p.pendingBatchIds).toEqual([]);
  });
});

describe('access', () => {
  const grant = (scopeSections: AccessGrant['scopeSections']): AccessGrant => ({
    role: 'commenter',
    caps: { canEditText: false, canComment: true, seesAllComments: false, managesAccess: false },
    scopeSections,
  });

  it.each([
    [null, 'canvas', true],
    [grant(['codex']), 'codex', true],
    [grant(['codex']), 'canvas', false],
    [grant([]), 'editor', true],
    [grant([]), 'planning', false],
  ])('canSeePage(%j, %s) is %s', (g, page, expected) => {
    expect(canSeePage(g, page)).toBe(expected);
  });

  it('no grant allows everything', () => {
    expect(accessCaps(null)).toEqual({ canEditText: true, canComment: true, seesAllComments: true, managesAccess: true });
    expect(accessCaps(grant([])).canEditText).toBe(false);
  });

  it('a paragraph is occupied only by a known paragraph id', () => {
    const users = [{ userId: 'u', email: '', paragraphId: 'p1', savedAt: '' }];
    expect([isParagraphOccupied(users, 'p1'), isParagraphOccupied(users, 'p2'), isParagraphOccupied(users, null)]).toEqual([true, false, false]);
  });
});
