import type { Editor } from '@tiptap/core';
import { selectedText } from './editorContent';

export const CODEX_NAME_MAX = 80;
export const ADD_TO_CODEX_TYPES = ['character', 'location', 'lore', 'item'] as const;

export interface CodexDraft {
  name: string;
  type: (typeof ADD_TO_CODEX_TYPES)[number];
  description: string;
}

/** The "Add to Codex" dialog's start values from the selection. */
export function codexDraftFromSelection(editor: Editor | null): CodexDraft {
  const text = selectedText(editor);
  return { name: text.slice(0, CODEX_NAME_MAX).trim(), type: 'character', description: text };
}

/** Links the selection to a new codex entry with the `codex` mark (nothing without a selection). */
export function linkSelectionToCodex(editor: Editor | null, entry: { id: string; name: string; description: string }): boolean {
  if (!editor || editor.isDestroyed || !editor.isEditable || editor.state.selection.empty) return false;
  return editor
    .chain()
    .focus()
    .setMark('codex', { id: entry.id, label: entry.name, description: entry.description })
    .run();
}
