// The right panel's content (AI assistant, comments) is a feature of its
// own; it registers here and the editor page draws it inside its panel.
import type { Editor } from '@tiptap/core';
import type { ComponentType } from 'react';

export interface EditorRightPanelProps {
  editor: Editor | null;
  /** "Codex → <entry>" in codex mode, else "<chapter> → <scene title>". */
  breadcrumb: string;
  /** Drawn as a bottom sheet (phones and low windows) rather than a side panel. */
  asSheet: boolean;
  /** Collapses the side panel (its head carries the button). */
  onCollapse?: () => void;
  /** Moves the panel into a window of its own (only where windows can be detached). */
  onDetach?: () => void;
}

let content: ComponentType<EditorRightPanelProps> | null = null;
const listeners = new Set<() => void>();

export function registerEditorRightPanel(component: ComponentType<EditorRightPanelProps> | null): () => void {
  content = component;
  listeners.forEach((notify) => notify());
  return () => {
    if (content === component) registerEditorRightPanel(null);
  };
}

export function editorRightPanel(): ComponentType<EditorRightPanelProps> | null {
  return content;
}

export function subscribeEditorRightPanel(notify: () => void): () => void {
  listeners.add(notify);
  return () => listeners.delete(notify);
}

export function rightPanelBreadcrumb(input: {
  codexEntryName: string | null;
  chapterTitle: string | undefined;
  sceneTitle: string | undefined;
  codexLabel: string;
  sceneTitlePlaceholder: string;
}): string {
  if (input.codexEntryName !== null) return `${input.codexLabel} → ${input.codexEntryName}`;
  return `${input.chapterTitle ?? ''} → ${input.sceneTitle || input.sceneTitlePlaceholder}`;
}
