// The phone editor's side of comment anchoring, as the desktop editor does it:
// a loaded scene's comments found again (or flagged orphaned), and a jump
// asked for elsewhere (the Comments tab) landing once its scene is loaded.
import type { Editor } from '@tiptap/core';
import { useEffect } from 'react';
import logger from '../../../platform/logger';
import { useAppStore } from '../../../shell/store';
import { rematchOnLoad } from '../../comments/commentOps';
import { jumpToComment } from '../../comments/jumpToComment';

export function useCommentLanding(editor: Editor | null, loadedSceneId: string | null, onLanding: () => void, onMissed: () => void): void {
  useEffect(() => {
    if (!editor || editor.isDestroyed || !loadedSceneId) return;
    try {
      rematchOnLoad(editor, loadedSceneId);
    } catch (error) {
      logger.error(`[comments] rematchOnLoad failed for scene ${loadedSceneId}: ${String(error)}`, 'comments');
    }
  }, [editor, loadedSceneId]);

  const pendingJump = useAppStore((s) => s.ui.pendingCommentJump);
  useEffect(() => {
    if (!pendingJump || !editor || editor.isDestroyed || pendingJump.sceneId !== loadedSceneId) return;
    useAppStore.getState().ui.setPendingCommentJump(null);
    onLanding();
    requestAnimationFrame(() => {
      if (!jumpToComment(editor, pendingJump.commentId).ok) onMissed();
    });
  }, [pendingJump, editor, loadedSceneId, onLanding, onMissed]);
}
