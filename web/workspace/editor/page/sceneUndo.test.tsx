// Undo and redo on the page's real road: each scene has its own history, it
// never reaches back past the scene's load, and the keys and the toolbar's
// buttons work on both save paths.
import { act, renderHook, waitFor } from '@testing-library/react';
import type { Editor } from '@tiptap/core';
import { closeHistory } from '@tiptap/pm/history';
import { Plugin, PluginKey } from '@tiptap/pm/state';
import * as db from '../../../data/functions';
import type { PersistenceEngine } from '../../../data/persistence';
import { useAppStore } from '../../../shell/store';
import { editorComparableText, formattingState } from '../core';
import { freshWindowPerTest, openTwoSceneProject, PAGE_TEST_MS, storedText, UNTIL } from './testProject';
import { flushPendingSceneSave } from '../../../shell/frame/pendingSaves';
import { useSceneLifecycle } from './useSceneLifecycle';

let engine: PersistenceEngine;

async function project() {
  const scenes = await openTwoSceneProject(engine, { scene: 'a', text: 'The Codex.' });
  await db.dbSaveScene({
    id: scenes.b.id,
    title: 'B',
    wordCount: 2,
    updatedAt: '',
    content: JSON.stringify({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'The Canvas.' }] }] }),
  });
  engine.flushNow();
  return scenes;
}

function mount() {
  return renderHook(() => useSceneLifecycle({ editable: true, typewriterMode: false, editorScrollRef: { current: null } }));
}

/** The key as the writer presses it in the editor. */
function press(editor: Editor, key: string, modifiers: { shift?: boolean } = {}) {
  const event = new KeyboardEvent('keydown', { key, ctrlKey: true, shiftKey: !!modifiers.shift, bubbles: true, cancelable: true });
  act(() => {
    editor.view.dom.dispatchEvent(event);
  });
}

/**
 * A typing burst of its own: both histories fold changes closer together
 * than their grouping time into one step, as a writer's pause would not.
 */
function type(editor: Editor, text: string, at = 1) {
  act(() => {
    editor.commands.insertContentAt(at, text);
    editor.view.dispatch(closeHistory(editor.state.tr));
  });
  undoManagerOf(editor)?.stopCapturing();
}

function undoManagerOf(editor: Editor): { stopCapturing(): void } | null {
  for (const plugin of editor.state.plugins) {
    const state = plugin.getState(editor.state) as { undoManager?: { stopCapturing(): void } } | undefined;
    if (state && typeof state === 'object' && 'undoManager' in state && state.undoManager) return state.undoManager;
  }
  return null;
}

const text = (editor: Editor | null) => editorComparableText(editor);

describe.each([
  ['plain record path', '0'],
  ['CRDT path', '1'],
])('undo and redo on the %s', (_name, sync) => {
  const currentEngine = freshWindowPerTest(sync);
  beforeEach(() => {
    engine = currentEngine();
  });

  it('undo never reaches into another scene nor past the load of this one', async () => {
    const { a, b } = await project();
    const { result } = mount();
    await waitFor(() => expect(result.current.loadedSceneId).toBe(a.id), UNTIL);
    expect(formattingState(result.current.editor).canUndo).toBe(false);
    type(result.current.editor!, 'Typed in A. ');
    expect(formattingState(result.current.editor).canUndo).toBe(true);

    act(() => useAppStore.getState().projects.setActiveScene(b.id));
    await waitFor(() => expect(result.current.loadedSceneId).toBe(b.id), UNTIL);
    await waitFor(() => expect(text(result.current.editor)).toBe('The Canvas.'), UNTIL);
    const editor = result.current.editor!;
    expect(formattingState(editor).canUndo).toBe(false);
    for (let i = 0; i < 30; i += 1) press(editor, 'z');
    expect(text(editor)).toBe('The Canvas.');
    await act(async () => {
      expect(await flushPendingSceneSave()).toBe(true);
    });
    expect(storedText(b.id)).toBe('The Canvas.');
    expect(storedText(a.id)).toBe('Typed in A. The Codex.');
  }, PAGE_TEST_MS);

  it.each([
    ['Ctrl+Shift+Z', (editor: Editor) => press(editor, 'z', { shift: true })],
    ['Ctrl+Y', (editor: Editor) => press(editor, 'y')],
  ])('Ctrl+Z takes back the last change and %s brings it again', async (_key, redo) => {
    const { a } = await project();
    const { result } = mount();
    await waitFor(() => expect(result.current.loadedSceneId).toBe(a.id), UNTIL);
    const editor = result.current.editor!;
    // The bubble menu adds its plugin once the editor is up; the plugin views are rebuilt then.
    act(() => editor.registerPlugin(new Plugin({ key: new PluginKey('addedLater') })));
    type(editor, 'First. ');
    type(editor, 'Second. ');
    expect(text(editor)).toBe('Second. First. The Codex.');

    press(editor, 'z');
    expect(text(editor)).toBe('First. The Codex.');
    expect(formattingState(editor).canRedo).toBe(true);
    redo(editor);
    expect(text(editor)).toBe('Second. First. The Codex.');
    press(editor, 'z');
    press(editor, 'z');
    press(editor, 'z');
    expect(text(editor)).toBe('The Codex.');
    expect(formattingState(editor).canUndo).toBe(false);
  }, PAGE_TEST_MS);

  it("the toolbar's commands undo and redo, and an undo is saved like any change", async () => {
    const { a } = await project();
    const { result } = mount();
    await waitFor(() => expect(result.current.loadedSceneId).toBe(a.id), UNTIL);
    const editor = result.current.editor!;
    type(editor, 'Gone again. ');
    await act(async () => {
      await flushPendingSceneSave();
    });
    expect(storedText(a.id)).toBe('Gone again. The Codex.');
    act(() => {
      editor.chain().undo().run();
    });
    expect(text(editor)).toBe('The Codex.');
    expect(result.current.saveStatus).toBe('dirty');
    await act(async () => {
      expect(await flushPendingSceneSave()).toBe(true);
    });
    expect(storedText(a.id)).toBe('The Codex.');
    act(() => {
      editor.chain().redo().run();
    });
    expect(text(editor)).toBe('Gone again. The Codex.');
  }, PAGE_TEST_MS);
});
