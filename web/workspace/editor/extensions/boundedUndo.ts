import { Plugin } from '@tiptap/pm/state';
import { yUndoPluginKey } from 'y-prosemirror';
import * as Y from 'yjs';

/** As many steps as the editor's own history keeps when it is not bound. */
export const CRDT_UNDO_DEPTH = 100;

type StackItem = Y.UndoManager['undoStack'][number];

/**
 * Lets the oldest undo steps go so the stack keeps at most `depth`. A step's
 * deleted text is kept alive for as long as it can be undone; a step let go
 * releases it, as the undo manager's own clear does.
 */
export function trimUndoStack(undoManager: Y.UndoManager, depth = CRDT_UNDO_DEPTH): void {
  const excess = undoManager.undoStack.length - depth;
  if (excess <= 0) return;
  const dropped: StackItem[] = undoManager.undoStack.splice(0, excess);
  undoManager.doc.transact((tr) => {
    for (const stackItem of dropped) {
      Y.iterateDeletedStructs(tr, stackItem.deletions, (struct) => {
        if (!(struct instanceof Y.Item)) return;
        if (!undoManager.scope.some((type) => type === tr.doc || Y.isParentOf(type as Y.AbstractType<unknown>, struct))) return;
        // The undo manager's own release of a kept item (and of its parents).
        let item: Y.Item | null = struct;
        while (item !== null && item.keep) {
          item.keep = false;
          item = (item.parent as Y.AbstractType<unknown>)._item;
        }
      });
    }
  });
}

/** Keeps the CRDT undo manager's stack bounded while the writer types on. */
export function boundedCrdtUndo(depth = CRDT_UNDO_DEPTH): Plugin {
  return new Plugin({
    view(view) {
      const undoManager = yUndoPluginKey.getState(view.state)?.undoManager as Y.UndoManager | undefined;
      if (!undoManager) return {};
      const trim = () => trimUndoStack(undoManager, depth);
      undoManager.on('stack-item-added', trim);
      return { destroy: () => undoManager.off('stack-item-added', trim) };
    },
  });
}
