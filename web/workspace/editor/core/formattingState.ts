import type { Editor } from '@tiptap/core';
import { redoDepth, undoDepth } from '@tiptap/pm/history';
import type { EditorState } from '@tiptap/pm/state';
import { useEffect, useState } from 'react';
import { yUndoPluginKey } from 'y-prosemirror';
import { afterNextPaint } from '../../../platform/afterNextPaint';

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

interface UndoManagerLike {
  canUndo(): boolean;
  canRedo(): boolean;
}

/**
 * Whether there is a step to undo or redo, read straight from the CRDT undo
 * manager or the editor's own history: `editor.can()` builds every command of
 * the editor to ask one of them.
 */
function undoable(state: EditorState, which: 'undo' | 'redo'): boolean {
  const manager = (yUndoPluginKey.getState(state) as { undoManager?: UndoManagerLike } | undefined)?.undoManager;
  if (manager) return which === 'undo' ? manager.canUndo() : manager.canRedo();
  return (which === 'undo' ? undoDepth(state) : redoDepth(state)) > 0;
}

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
    canUndo: editor.isEditable && undoable(editor.state, 'undo'),
    canRedo: editor.isEditable && undoable(editor.state, 'redo'),
    inlineColor: (style.color as string | null) ?? null,
    inlineFontFamily: (style.fontFamily as string | null) ?? null,
    inlineFontSize: (style.fontSize as string | null) ?? null,
    hasSelection: !editor.state.selection.empty,
  };
}

function sameFormatting(a: FormattingState, b: FormattingState): boolean {
  for (const key of Object.keys(a) as Array<keyof FormattingState>) if (a[key] !== b[key]) return false;
  return true;
}

/**
 * `formattingState` of the editor, worked out again once after the next
 * paint that follows its transactions rather than inside each one: a
 * keystroke is painted first, and a burst of them is looked at once. Equal
 * states keep the component from rendering again.
 */
export function useFormattingState(editor: Editor | null): FormattingState {
  const [state, setState] = useState(() => formattingState(editor));
  useEffect(() => {
    let cancel: (() => void) | null = null;
    const refresh = () => {
      cancel = null;
      const next = formattingState(editor);
      setState((old) => (sameFormatting(old, next) ? old : next));
    };
    refresh();
    if (!editor) return undefined;
    const later = () => {
      cancel ??= afterNextPaint(refresh);
    };
    editor.on('transaction', later);
    return () => {
      editor.off('transaction', later);
      cancel?.();
    };
  }, [editor]);
  return state;
}
