import type { Editor } from '@tiptap/core';

// Codex links and comment anchors are not formatting: clearing them would
// orphan the writer's comments and drop their codex links.
const FORMATTING_MARKS = ['bold', 'italic', 'underline', 'strike', 'code', 'textStyle', 'link'];

/** Clears block types and formatting marks of the selection, keeping codex links and comment anchors. */
export function clearFormatting(editor: Editor): boolean {
  let chain = editor.chain().focus().clearNodes();
  for (const mark of FORMATTING_MARKS) {
    if (editor.schema.marks[mark]) chain = chain.unsetMark(mark, { extendEmptyMarkRange: true });
  }
  return chain.run();
}
