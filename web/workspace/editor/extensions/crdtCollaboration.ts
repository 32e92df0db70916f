import { Extension } from '@tiptap/core';
import type { Plugin } from '@tiptap/pm/state';
import { redoCommand, undoCommand, ySyncPlugin, yUndoPlugin, yUndoPluginKey } from 'y-prosemirror';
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

type ListeningUndoManager = Y.UndoManager & { afterTransactionHandler: (transaction: Y.Transaction) => void };

/**
 * The CRDT undo plugin, kept listening for the editor's whole life.
 * y-prosemirror destroys its undo manager with the plugin's view, but
 * ProseMirror rebuilds every plugin view whenever the editor's plugin set
 * changes (the bubble menu adds its plugin once the editor is up): the manager
 * would stop recording for good and undo would never be possible. A rebuilt
 * view here listens again with the same manager and its stacks; the editor's
 * own destruction ends it as before.
 */
export function lastingUndoPlugin(): Plugin {
  const plugin = yUndoPlugin();
  const createView = plugin.spec.view!;
  const dormant = new WeakSet<Y.UndoManager>();
  plugin.spec.view = (view) => {
    const manager = (yUndoPluginKey.getState(view.state) as { undoManager: ListeningUndoManager }).undoManager;
    if (dormant.delete(manager)) {
      // What destroy() took away: its own undo and redo as a tracked origin, and the doc's events.
      manager.trackedOrigins.add(manager);
      manager.doc.on('afterTransaction', manager.afterTransactionHandler);
      manager.doc.on('destroy', manager.destroy);
    }
    const inner = createView(view);
    return {
      ...inner,
      destroy: () => {
        inner.destroy?.();
        dormant.add(manager);
      },
    };
  };
  return plugin;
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
    return [ySyncPlugin(fragment, { onFirstRender: onFirstRender ?? undefined }), lastingUndoPlugin(), boundedCrdtUndo()];
  },
});
