// A codex entry's description in the editor: plain text, one paragraph per
// line, so what the writer sees is exactly what is stored.
import type { Editor } from '@tiptap/core';
import { editorPlainText, textToSceneDocument, type SceneDocument } from '../core';

/** The description as editor content: built as text nodes, never parsed as HTML. */
export function codexDescriptionDocument(description: string | null | undefined): SceneDocument {
  return textToSceneDocument(description ?? '');
}

/** The editor's text as a description: blocks joined by "\n", so paragraphs never run together. */
export function codexDescriptionOf(editor: Editor | null | undefined): string {
  return editorPlainText(editor);
}
