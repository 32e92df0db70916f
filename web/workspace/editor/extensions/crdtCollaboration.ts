import { Extension } from '@tiptap/core';
import { redoCommand, undoCommand, ySyncPlugin, yUndoPlugin } from 'y-prosemirror';
import type * as Y from 'yjs';
import { boundedCrdtUndo } from './boundedUndo';

export interface CrdtCollaborationOptions {
  fragment: Y.XmlFragment | null;
  /** Called once the fragment's content has been rendered into the editor. */
  onFirstRender: (() => void) | null;
}

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    crdtCollaboration: {
      undo: () => ReturnType;
      redo: () => ReturnType;
    };
  }
}

/**
 * Binds the editor to a scene's CRDT fragment. The editor's own history is
 * off while bound, so undo and redo come from the CRDT undo manager: it only
 * reverts this writer's changes, never a collaborator's, and keeps as many
 * steps as the editor's own history would.
 */
export const CrdtCollaboration = Extension.create<CrdtCollaborationOptions>({
  name: 'crdtCollaboration',
  priority: 1000,

  addOptions() {
    return { fragment: null, onFirstRender: null };
  },

  addCommands() {
    return {
      // The undo manager dispatches its own transaction through the binding;
      // the command's transaction must then not be dispatched as well.
      undo:
        () =>
        ({ tr, state, dispatch }) => {
          tr.setMeta('preventDispatch', true);
          return undoCommand(state, dispatch);
        },
      redo:
        () =>
        ({ tr, state, dispatch }) => {
          tr.setMeta('preventDispatch', true);
          return redoCommand(state, dispatch);
        },
    };
  },

  addKeyboardShortcuts() {
    return {
      'Mod-z': () => this.editor.commands.undo(),
      'Mod-y': () => this.editor.commands.redo(),
      'Shift-Mod-z': () => this.editor.commands.redo(),
    };
  },

  addProseMirrorPlugins() {
    const { fragment, onFirstRender } = this.options;
    if (!fragment) return [];
    return [ySyncPlugin(fragment, { onFirstRender: onFirstRender ?? undefined }), yUndoPlugin(), boundedCrdtUndo()];
  },
});
