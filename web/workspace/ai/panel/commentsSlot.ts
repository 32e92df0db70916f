// The comments side panel is a feature of its own; it registers here and the
// right panel shows it as its second rail.
import type { ComponentType } from 'react';
import type { Editor } from '@tiptap/core';

export interface CommentsPanelProps {
  editor: Editor | null;
}

let panel: ComponentType<CommentsPanelProps> | null = null;
const listeners = new Set<() => void>();

export function registerCommentsPanel(next: ComponentType<CommentsPanelProps> | null): () => void {
  panel = next;
  listeners.forEach((notify) => notify());
  return () => {
    if (panel === next) registerCommentsPanel(null);
  };
}

export function commentsPanel(): ComponentType<CommentsPanelProps> | null {
  return panel;
}

export function subscribeCommentsPanel(notify: () => void): () => void {
  listeners.add(notify);
  return () => listeners.delete(notify);
}
