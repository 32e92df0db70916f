// What a page in its own window asks of the main window instead of
// navigating itself: open the editor on a comment, a scene, or a comment to
// re-anchor. The same request made inside the main window is performed at once.
import { useEffect } from 'react';
import { emitPageIntent, onPageIntent, type PageIntent } from '../../platform/windowBridge';
import { useAppStore } from '../store';

const isText = (value: unknown): value is string => typeof value === 'string' && value !== '';

/** The intent as sent, or null for anything another window could not have meant. */
export function readPageIntent(payload: unknown): PageIntent | null {
  if (!payload || typeof payload !== 'object') return null;
  const intent = payload as Record<string, unknown>;
  if (!isText(intent.sceneId)) return null;
  const projectId = isText(intent.projectId) ? { projectId: intent.projectId } : {};
  switch (intent.type) {
    case 'jumpToComment':
      return isText(intent.commentId) ? { type: 'jumpToComment', commentId: intent.commentId, sceneId: intent.sceneId, isCodex: intent.isCodex === true, ...projectId } : null;
    case 'jumpToScene':
      return { type: 'jumpToScene', sceneId: intent.sceneId, ...projectId };
    case 'reattachComment':
      return isText(intent.commentId) ? { type: 'reattachComment', commentId: intent.commentId, sceneId: intent.sceneId, ...projectId } : null;
    default:
      return null;
  }
}

/**
 * Opens the editor where the intent points. A page window may still show the
 * project the main window left since: the main window first opens that
 * project, and ignores an intent for a project it does not have.
 */
export function performPageIntent(intent: PageIntent): void {
  const { ui, projects } = useAppStore.getState();
  if (intent.projectId && intent.projectId !== projects.activeProjectId) {
    if (!projects.projects.some((project) => project.id === intent.projectId)) return;
    projects.setActiveProject(intent.projectId);
  }
  const sceneId = intent.sceneId;
  if (intent.type === 'jumpToComment' && intent.isCodex) ui.setPendingCodexEntryId(sceneId);
  else if (sceneId) projects.setActiveScene(sceneId);
  if (intent.type === 'jumpToComment' && sceneId) ui.setPendingCommentJump({ commentId: intent.commentId, sceneId });
  if (intent.type === 'reattachComment' && sceneId) ui.setPendingCommentReattach({ commentId: intent.commentId, sceneId });
  ui.setPage('editor');
}

/** Inside a page window the main window does it; anywhere else it is done here. */
export function requestPageIntent(intent: PageIntent, inPageWindow: boolean): void {
  if (inPageWindow) void emitPageIntent(intent);
  else performPageIntent(intent);
}

/** Mounted once by the main window's frame. */
export function usePageIntents(): void {
  useEffect(() => {
    let live = true;
    let stop = () => {};
    void onPageIntent((payload) => {
      const intent = readPageIntent(payload);
      if (intent) performPageIntent(intent);
    }).then((remove) => (live ? (stop = remove) : remove()));
    return () => {
      live = false;
      stop();
    };
  }, []);
}
