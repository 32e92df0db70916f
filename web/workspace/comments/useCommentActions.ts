// The editor side of comments: new comments, TODOs and margin notes (each
// asked for its text), the AI review, re-attach, comments found again when
// a scene or codex entry loads, the pending jump and pasted copies.
import type { Editor } from '@tiptap/core';
import { useCallback, useEffect, useRef, useState } from 'react';
import { appEvents } from '../../data/events';
import logger from '../../platform/logger';
import { useAppStore } from '../../shell/store';
import { apiClient } from '../ai/client';
import { setPastedCommentHandler } from '../editor/extensions/pasteGuard';
import type { CommentBodyRequest } from './CommentBodyDialog';
import { acceptAiBatch, addComment, addMarginNote, copyCommentForPaste, reattachComment, rematchOnLoad } from './commentOps';
import { jumpToComment } from './jumpToComment';
import { AiReviewSceneTooLargeError, AiReviewUnavailableError, type ReviewFocus } from './model/review';
import { runAiReview } from './runAiReview';
import { useCommentCaps, useCurrentCommenter } from './useCommentContext';

export interface CommentActionsOptions {
  editor: Editor | null;
  /** The scene drawn in the editor, once loaded. */
  loadedSceneId: string | null;
  projectId: string | null;
  /** The codex entry open in the editor, if any: new comments go to it. */
  codexEntryId: string | null;
  t: (key: string) => string;
}

type Tone = 'info' | 'success' | 'error';
const toast = (tone: Tone, title: string) => useAppStore.getState().ui.pushToast({ tone, title });

export function useCommentActions({ editor, loadedSceneId, projectId, codexEntryId, t }: CommentActionsOptions) {
  const user = useCurrentCommenter('Author');
  const caps = useCommentCaps();
  const [bodyRequest, setBodyRequest] = useState<CommentBodyRequest | null>(null);
  const [aiReviewLoading, setAiReviewLoading] = useState(false);
  const [aiReviewFocus, setAiReviewFocus] = useState<ReviewFocus>('all');
  const activeCommentTargetId = codexEntryId ?? loadedSceneId;
  const pendingReattach = useAppStore((s) => s.ui.pendingCommentReattach);
  const pendingJump = useAppStore((s) => s.ui.pendingCommentJump);
  const live = editor && !editor.isDestroyed ? editor : null;

  const announce = (sceneId: string) => appEvents.emit('comments:changed', { sceneId });

  const handleAddCommentClick = useCallback(
    (type: 'note' | 'todo' = 'note') => {
      if (!caps.canComment || !live || !activeCommentTargetId || !projectId) return;
      const { from, to, empty } = live.state.selection;
      if (empty) return toast('info', t('editor.addCommentSelectFirst'));
      const target = activeCommentTargetId;
      setBodyRequest({
        title: t(type === 'todo' ? 'editor.addTodo' : 'editor.addComment'),
        onSave: (body) => {
          // The dialog took the focus: the selection it was asked for is put back first.
          if (live.isDestroyed) return;
          live.commands.setTextSelection({ from, to });
          const created = addComment({ editor: live, sceneId: target, projectId, body, type, author: user });
          if (!created) return;
          announce(target);
          toast('success', t(type === 'todo' ? 'editor.todoAdded' : 'editor.commentAdded'));
        },
      });
    },
    [caps.canComment, live, activeCommentTargetId, projectId, user, t],
  );

  const handleAddMarginNote = useCallback(() => {
    if (!caps.canComment || !activeCommentTargetId || !projectId) return;
    const target = activeCommentTargetId;
    setBodyRequest({
      title: t('editor.addMarginNote'),
      onSave: (body) => {
        addMarginNote({ projectId, sceneId: target, type: 'note', body, author: user });
        announce(target);
        toast('success', t('editor.marginNoteAdded'));
      },
    });
  }, [caps.canComment, activeCommentTargetId, projectId, user, t]);

  const busy = useRef(false);
  const handleAiReview = useCallback(async () => {
    if (!caps.canComment || !live || !loadedSceneId || !projectId || busy.current) return;
    if (!apiClient.hasApiKey()) return toast('info', t('editor.aiReviewNoProvider'));
    const text = live.state.doc.textBetween(0, live.state.doc.content.size, '\n\n', ' ').trim();
    if (!text) return toast('info', t('editor.aiReviewEmptyScene'));
    const sceneId = loadedSceneId;
    busy.current = true;
    setAiReviewLoading(true);
    try {
      const items = await runAiReview(text, aiReviewFocus, { projectId });
      if (!items.length) return toast('info', t('editor.aiReviewNoSuggestions'));
      // The writer may have moved on while the answer came: notes go to their own scene only.
      if (live.isDestroyed || useAppStore.getState().projects.activeSceneId !== sceneId) return toast('error', t('editor.aiReviewFailed'));
      const created = acceptAiBatch(live, sceneId, projectId, items);
      if (created.length) announce(sceneId);
      toast('success', t('editor.aiReviewDone').replace('{n}', String(created.length)));
    } catch (error) {
      if (error instanceof AiReviewUnavailableError) toast('info', t('editor.aiReviewNoProvider'));
      else if (error instanceof AiReviewSceneTooLargeError) toast('error', t('editor.aiReviewSceneTooLarge'));
      else {
        logger.warn(`[comments] AI review failed: ${error instanceof Error ? error.message : String(error)}`, 'comments');
        toast('error', t('editor.aiReviewFailed'));
      }
    } finally {
      busy.current = false;
      setAiReviewLoading(false);
    }
  }, [caps.canComment, live, loadedSceneId, projectId, aiReviewFocus, t]);

  // A loaded scene's comments are found again (and the missing ones flagged).
  useEffect(() => {
    if (!live || !loadedSceneId || codexEntryId) return;
    try {
      const { rematched, orphaned } = rematchOnLoad(live, loadedSceneId);
      appEvents.emit('comments:rematched', { sceneId: loadedSceneId, rematched: rematched.length, orphaned: orphaned.length });
    } catch (error) {
      logger.error(`[comments] rematchOnLoad failed for scene ${loadedSceneId}: ${String(error)}`, 'comments');
    }
  }, [live, loadedSceneId, codexEntryId]);

  /** After a codex entry's text is drawn in: its comments live by their quotes. */
  const rematchCodexEntry = useCallback(() => {
    if (!live || !codexEntryId) return;
    try {
      rematchOnLoad(live, codexEntryId);
    } catch (error) {
      logger.error(`[comments] rematchOnLoad failed for scene ${codexEntryId}: ${String(error)}`, 'comments');
    }
  }, [live, codexEntryId]);

  // A jump asked for elsewhere (the overview, another scene's card) lands once its scene is loaded.
  useEffect(() => {
    if (!pendingJump || !live) return;
    const ready = pendingJump.sceneId === (codexEntryId ?? loadedSceneId);
    if (!ready) return;
    useAppStore.getState().ui.setPendingCommentJump(null);
    requestAnimationFrame(() => {
      if (!jumpToComment(live, pendingJump.commentId).ok) toast('info', t('editor.commentJumpFailed'));
    });
  }, [pendingJump, live, loadedSceneId, codexEntryId, t]);

  const confirmReattach = useCallback(() => {
    const pending = useAppStore.getState().ui.pendingCommentReattach;
    if (!pending || !live) return;
    useAppStore.getState().ui.setPendingCommentReattach(null);
    if (pending.sceneId !== loadedSceneId) return toast('error', t('editor.reattachSceneChanged'));
    const { from, to } = live.state.selection;
    if (!caps.canComment || !reattachComment(pending.commentId, live, from, to)) return;
    announce(pending.sceneId);
    toast('success', t('editor.commentReattached'));
  }, [live, loadedSceneId, caps.canComment, t]);

  const cancelReattach = useCallback(() => useAppStore.getState().ui.setPendingCommentReattach(null), []);

  // Text copied with comments and pasted here brings copies of them along.
  useEffect(() => {
    if (!caps.canComment) return;
    setPastedCommentHandler((id) => {
      const target = codexEntryId ?? useAppStore.getState().projects.activeSceneId;
      const copied = copyCommentForPaste(id, target);
      if (copied && target) queueMicrotask(() => announce(target));
      return copied;
    });
    return () => setPastedCommentHandler(null);
  }, [caps.canComment, codexEntryId]);

  return {
    aiReviewLoading,
    aiReviewAllowed: caps.canComment && !!live && !!loadedSceneId && !codexEntryId,
    handleAiReview,
    activeCommentTargetId,
    handleAddCommentClick,
    handleAddMarginNote,
    currentUser: user,
    pendingReattach,
    confirmReattach,
    cancelReattach,
    rematchCodexEntry,
    aiReviewFocus,
    setAiReviewFocus,
    bodyRequest,
    closeBodyRequest: () => setBodyRequest(null),
  };
}
