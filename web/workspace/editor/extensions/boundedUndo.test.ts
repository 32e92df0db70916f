import { Plugin, PluginKey } from '@tiptap/pm/state';
import { yUndoPluginKey } from 'y-prosemirror';
import * as Y from 'yjs';
import { makeBoundTestEditor } from '../core/testEditor';
import { CRDT_UNDO_DEPTH } from './boundedUndo';

describe('the CRDT undo stack while the writer types on', () => {
  it('keeps the newest steps, undoes them, and lets the deleted text of dropped steps go', async () => {
    const doc = new Y.Doc();
    const editor = await makeBoundTestEditor(doc);
    const undoManager = yUndoPluginKey.getState(editor.state)!.undoManager as Y.UndoManager;
    const step = (run: () => void) => {
      run();
      undoManager.stopCapturing();
    };
    step(() => editor.commands.insertContentAt(1, 'doomed '));
    step(() => editor.commands.deleteRange({ from: 1, to: 8 }));
    // The text deleted by the second step, kept alive while that step can be undone.
    const deleted: Y.Item[] = [];
    doc.transact((tr) =>
      Y.iterateDeletedStructs(tr, undoManager.undoStack[1].deletions, (struct) => {
        if (struct instanceof Y.Item) deleted.push(struct);
      }),
    );
    expect(deleted.length).toBeGreaterThan(0);
    expect(deleted.every((item) => item.keep)).toBe(true);

    for (let i = 0; i < CRDT_UNDO_DEPTH + 20; i += 1) step(() => editor.commands.insertContentAt(editor.state.doc.content.size - 1, `w${i} `));
    expect(undoManager.undoStack.length).toBe(CRDT_UNDO_DEPTH);
    expect(deleted.every((item) => !item.keep)).toBe(true);

    const before = editor.state.doc.textContent;
    editor.commands.undo();
    expect(editor.state.doc.textContent).toBe(before.replace(/w119 $/, ''));
    // A hundred and twenty edits through the binding take a while on a loaded machine.
  }, 60000);
});

describe('the CRDT undo manager when plugins are added later', () => {
  it('still undoes the writer’s typing, and goes only with the editor', async () => {
    const editor = await makeBoundTestEditor(new Y.Doc());
    const undoManager = yUndoPluginKey.getState(editor.state)!.undoManager as Y.UndoManager;
    // A bubble menu or a preview registering its plugin rebuilds every plugin view.
    editor.registerPlugin(new Plugin({ key: new PluginKey('late'), view: () => ({}) }));
    await Promise.resolve();
    editor.commands.insertContentAt(1, 'Typed. ');
    expect(editor.state.doc.textContent).toBe('Typed. ');
    editor.commands.undo();
    expect(editor.state.doc.textContent).toBe('');
    editor.destroy();
    await Promise.resolve();
    expect(undoManager.trackedOrigins.has(undoManager)).toBe(false);
  });
});
