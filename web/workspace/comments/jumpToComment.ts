// Selects a comment's text, brings it into view and makes it pulse.
import type { Editor } from '@tiptap/core';
import { findCommentMarkRange } from './commentOps';

export type JumpResult = { ok: true } | { ok: false; reason: 'editor-missing' | 'mark-not-found' };

export function jumpToComment(editor: Editor | null, markId: string, options: { pulseMs?: number } = {}): JumpResult {
  if (!editor || editor.isDestroyed) return { ok: false, reason: 'editor-missing' };
  const range = findCommentMarkRange(editor, markId);
  if (!range) return { ok: false, reason: 'mark-not-found' };
  editor.chain().setTextSelection(range).focus().run();
  const { node } = editor.view.domAtPos(range.from + 1);
  const element = (node instanceof Element ? node : node.parentElement)?.closest('.comment-mark') as HTMLElement | null;
  if (element) {
    const container = element.closest('.editor-surface, .editor-scroll') as HTMLElement | null;
    if (container) {
      const box = element.getBoundingClientRect();
      const frame = container.getBoundingClientRect();
      container.scrollTo({ top: container.scrollTop + box.top - frame.top - frame.height / 2, behavior: 'smooth' });
    } else element.scrollIntoView?.({ block: 'center' });
    element.classList.add('comment-mark--pulse');
    setTimeout(() => element.classList.remove('comment-mark--pulse'), options.pulseMs ?? 600);
  }
  return { ok: true };
}
