import { renderHook } from '@testing-library/react';
import { installFakeHost, removeFakeHost } from '../../platform/testing/fakeNativeHost';
import { useAppStore } from '../store';
import { performPageIntent, readPageIntent, usePageIntents } from './pageIntents';

const project = (id: string) => ({ id, title: id, genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '' });

beforeEach(() => {
  const { ui, projects } = useAppStore.getState();
  projects.setProjects([project('p1'), project('p2')] as never);
  projects.setActiveProject('p1');
  projects.setActiveScene('s0');
  ui.setPage('dashboard');
  ui.setPendingCodexEntryId(null);
  ui.setPendingCommentJump(null);
  ui.setPendingCommentReattach(null);
});
afterEach(() => removeFakeHost());

const where = () => {
  const { ui, projects } = useAppStore.getState();
  return {
    page: ui.currentPage,
    project: projects.activeProjectId,
    scene: projects.activeSceneId,
    codex: ui.pendingCodexEntryId,
    jump: ui.pendingCommentJump,
    reattach: ui.pendingCommentReattach,
  };
};

describe('a page window’s request, performed by the main window', () => {
  it.each([
    [
      'a comment in a scene',
      { type: 'jumpToComment', commentId: 'c1', sceneId: 's1', isCodex: false, projectId: 'p1' },
      { page: 'editor', project: 'p1', scene: 's1', codex: null, jump: { commentId: 'c1', sceneId: 's1' }, reattach: null },
    ],
    [
      'a comment on a codex entry',
      { type: 'jumpToComment', commentId: 'c2', sceneId: 'entry-1', isCodex: true, projectId: 'p1' },
      { page: 'editor', project: 'p1', scene: 's0', codex: 'entry-1', jump: { commentId: 'c2', sceneId: 'entry-1' }, reattach: null },
    ],
    ['a scene', { type: 'jumpToScene', sceneId: 's1', projectId: 'p1' }, { page: 'editor', project: 'p1', scene: 's1', codex: null, jump: null, reattach: null }],
    [
      'a comment to re-anchor',
      { type: 'reattachComment', commentId: 'c3', sceneId: 's1', projectId: 'p1' },
      { page: 'editor', project: 'p1', scene: 's1', codex: null, jump: null, reattach: { commentId: 'c3', sceneId: 's1' } },
    ],
    [
      'a scene of the project the main window has left',
      { type: 'jumpToScene', sceneId: 's9', projectId: 'p2' },
      { page: 'editor', project: 'p2', scene: 's9', codex: null, jump: null, reattach: null },
    ],
  ] as const)('opens the editor on %s', (_name, payload, expected) => {
    performPageIntent(readPageIntent(payload)!);
    expect(where()).toEqual(expected);
  });

  it('ignores a project this window does not have', () => {
    const before = where();
    performPageIntent(readPageIntent({ type: 'jumpToScene', sceneId: 's9', projectId: 'gone' })!);
    expect(where()).toEqual(before);
  });

  it.each([
    ['no payload', null],
    ['an unknown type', { type: 'navigate', sceneId: 's1' }],
    ['no scene', { type: 'jumpToScene' }],
    ['a comment jump without its comment', { type: 'jumpToComment', sceneId: 's1', isCodex: false }],
    ['a scene id that is not text', { type: 'jumpToScene', sceneId: 7 }],
  ])('reads %s as nothing', (_name, payload) => {
    expect(readPageIntent(payload)).toBeNull();
  });

  it('is heard from the other windows in the desktop program, and no longer once the frame is gone', () => {
    const host = installFakeHost('main');
    const { unmount } = renderHook(() => usePageIntents());
    return vi
      .waitFor(() => {
        host.deliver('xwin:page-intent', { type: 'jumpToScene', sceneId: 's1', projectId: 'p1' });
        expect(where().page).toBe('editor');
      })
      .then(() => {
        unmount();
        useAppStore.getState().ui.setPage('dashboard');
        host.deliver('xwin:page-intent', { type: 'jumpToScene', sceneId: 's2', projectId: 'p1' });
        expect(where()).toMatchObject({ page: 'dashboard', scene: 's1' });
      });
  });
});
