import type { Editor } from '@tiptap/core';

export interface FormattingState {
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strike: boolean;
  heading1: boolean;
  heading2: boolean;
  blockquote: boolean;
  codeBlock: boolean;
  align: string | null;
  canUndo: boolean;
  canRedo: boolean;
  inlineColor: string | null;
  inlineFontFamily: string | null;
  inlineFontSize: string | null;
  hasSelection: boolean;
}

const NONE: FormattingState = {
  bold: false,
  italic: false,
  underline: false,
  strike: false,
  heading1: false,
  heading2: false,
  blockquote: false,
  codeBlock: false,
  align: null,
  canUndo: false,
  canRedo: false,
  inlineColor: null,
  inlineFontFamily: null,
  inlineFontSize: null,
  hasSelection: false,
};

/** What the toolbar and the bubble menu show as active; a destroyed editor shows nothing. */
export function formattingState(editor: Editor | null): FormattingState {
  if (!editor || editor.isDestroyed) return NONE;
  const style = editor.getAttributes('textStyle');
  const block = editor.isActive('heading') ? editor.getAttributes('heading') : editor.getAttributes('paragraph');
  return {
    bold: editor.isActive('bold'),
    italic: editor.isActive('italic'),
    underline: editor.isActive('underline'),
    strike: editor.isActive('strike'),
    heading1: editor.isActive('heading', { level: 1 }),
    heading2: editor.isActive('heading', { level: 2 }),
    blockquote: editor.isActive('blockquote'),
    codeBlock: editor.isActive('codeBlock'),
    align: (block.textAlign as string | null) ?? null,
    canUndo: editor.isEditable && editor.can().undo(),
    canRedo: editor.isEditable && editor.can().redo(),
    inlineColor: (style.color as string | null) ?? null,
    inlineFontFamily: (style.fontFamily as string | null) ?? null,
    inlineFontSize: (style.fontSize as string | null) ?? null,
    hasSelection: !editor.state.selection.empty,
  };
}
