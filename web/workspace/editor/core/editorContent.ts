import type { Editor } from '@tiptap/core';
import { EditorState } from '@tiptap/pm/state';
import { ySyncPluginKey } from 'y-prosemirror';
import { countWords } from './countWords';
import { pmNodePlainText } from './docPlainText';
import { fitSceneDocumentToSchema } from './fitToSchema';
import { normalizeSceneText } from './normalizeText';
import type { SceneDocument } from './sceneDocument';
import { textToSceneBlocks, textToSceneDocument } from './textToSceneDocument';

function live(editor: Editor | null | undefined): editor is Editor {
  return !!editor && !editor.isDestroyed;
}

/** Block-separated plain text of the editor; "" for a missing or destroyed editor. */
export function editorPlainText(editor: Editor | null | undefined): string {
  return live(editor) ? pmNodePlainText(editor.state.doc) : '';
}

/** The editor's text in the one comparable form shared with stored and CRDT text. */
export function editorComparableText(editor: Editor | null | undefined): string {
  return normalizeSceneText(editorPlainText(editor));
}

export function editorWordCount(editor: Editor | null | undefined): number {
  return countWords(editorPlainText(editor));
}

/** The scene JSON to store; null for a destroyed editor (skip the save). */
export function editorSceneDocument(editor: Editor | null | undefined): SceneDocument | null {
  return live(editor) ? (editor.getJSON() as SceneDocument) : null;
}

/** The editor's content as stored text; null for a destroyed editor. */
export function editorSceneContent(editor: Editor | null | undefined): string | null {
  const doc = editorSceneDocument(editor);
  return doc ? JSON.stringify(doc) : null;
}

/**
 * Puts a stored document into the editor without a change event. On the CRDT
 * path this rewrites the bound document: use it there only for an explicit
 * restore or import, never to "refresh" from the record.
 */
export function loadSceneDocument(editor: Editor | null | undefined, doc: SceneDocument, options: { emitUpdate?: boolean } = {}): boolean {
  if (!live(editor)) return false;
  const node = fitSceneDocumentToSchema(doc, editor.schema);
  return editor.commands.setContent(node.toJSON(), { emitUpdate: options.emitUpdate ?? false });
}

/**
 * Opens a stored document in an editor of its own history (the plain path's
 * one editor shows scene after scene, and codex entries): no change event, and
 * nothing before this load can be undone, so an undo never brings back another
 * scene's text nor empties this one. The new state keeps the editor's plugins;
 * only their per-document state starts afresh. An editor bound to a CRDT
 * document keeps its state: its history is the document's, and the binding
 * lives in that state.
 */
export function openSceneDocument(editor: Editor | null | undefined, doc: SceneDocument): boolean {
  if (!loadSceneDocument(editor, doc)) return false;
  const { state, view } = editor!;
  if (ySyncPluginKey.getState(state) !== undefined) return true;
  view.updateState(EditorState.create({ doc: state.doc, selection: state.selection, plugins: state.plugins }));
  return true;
}

/** Replaces the content with plain text, built as text nodes (never parsed as HTML). */
export function loadPlainText(editor: Editor | null | undefined, text: string, options: { emitUpdate?: boolean } = {}): boolean {
  return loadSceneDocument(editor, textToSceneDocument(text), options);
}

/** Inserts plain text at the selection as paragraphs of text nodes (AI drafts, notes). */
export function insertPlainText(editor: Editor | null | undefined, text: string): boolean {
  if (!live(editor) || !editor.isEditable || !text) return false;
  const blocks = textToSceneBlocks(text);
  if (blocks.length === 1) return editor.commands.insertContent(blocks[0].content ?? []);
  return editor.commands.insertContent(blocks);
}

/** Selected text with block boundaries as spaces (the add-to-codex flow). */
export function selectedText(editor: Editor | null | undefined): string {
  if (!live(editor)) return '';
  const { from, to } = editor.state.selection;
  return editor.state.doc.textBetween(from, to, ' ', ' ');
}
