// AI text into the scene: always through the editor's own commands, always as
// text nodes (never parsed as HTML), so an answer can add words and nothing else.
import type { Editor, JSONContent } from '@tiptap/core';
import type { TextRange } from '../panel/panelStore';

/** Paragraphs at blank lines; single line breaks become hard breaks within one. */
export function textToNodes(text: string): JSONContent[] {
  const paragraphs = text.replace(/\r\n?/g, '\n').split(/\n{2,}/);
  return paragraphs.map((paragraph) => {
    const lines = paragraph.split('\n');
    const content: JSONContent[] = [];
    lines.forEach((line, i) => {
      if (i > 0) content.push({ type: 'hardBreak' });
      if (line) content.push({ type: 'text', text: line });
    });
    return content.length ? { type: 'paragraph', content } : { type: 'paragraph' };
  });
}

/** Inline text stays in the paragraph it lands in; several paragraphs split it. */
function contentFor(text: string): JSONContent[] {
  const nodes = textToNodes(text);
  return nodes.length === 1 ? (nodes[0].content ?? []) : nodes;
}

export function insertTextAt(editor: Editor, at: number | TextRange, text: string): boolean {
  if (!editor.isEditable || !text) return false;
  const target = typeof at === 'number' ? at : { from: at.from, to: at.to };
  return editor.chain().focus().insertContentAt(target, contentFor(text)).run();
}

export function insertAtCursor(editor: Editor, text: string): boolean {
  return insertTextAt(editor, editor.state.selection.to, text);
}

/** Selected text with a blank between blocks. */
export function selectedText(editor: Editor): string {
  const { from, to, empty } = editor.state.selection;
  return empty ? '' : editor.state.doc.textBetween(from, to, ' ', ' ');
}

export function selectionRange(editor: Editor): TextRange | null {
  const { from, to, empty } = editor.state.selection;
  return empty ? null : { from, to };
}

export function moveCursorToEnd(editor: Editor): number {
  editor.commands.focus('end');
  return editor.state.selection.to;
}

export function editorPlainText(editor: Editor | null): string {
  return editor ? editor.state.doc.textBetween(0, editor.state.doc.content.size, ' ', ' ').replace(/\s+/g, ' ').trim() : '';
}
