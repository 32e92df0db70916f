// The counters beside the text follow typing within a frame or two of the
// key, on the editor page as the writer sees it: the toolbar, the chapter's
// row in the structure tree, the project's total and the daily goal.
import { act, waitFor } from '@testing-library/react';
import type { Editor } from '@tiptap/core';
import type { PersistenceEngine } from '../../../data/persistence';
import { useAppStore } from '../../../shell/store';
import { renderInEnglish } from '../testRender';
import { EditorPage } from './EditorPage';
import { freshWindowPerTest, openTwoSceneProject } from './testProject';

const twoFrames = () =>
  act(() => new Promise<void>((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve()))));

function pageEditor(): Editor {
  const dom = document.querySelector('#editor-under-test .ProseMirror') as (HTMLElement & { editor?: Editor }) | null;
  if (!dom?.editor) throw new Error('no editor on the page');
  return dom.editor;
}

describe.each([
  ['plain record path', '0'],
  ['CRDT path', '1'],
])('live word counts on the %s', (_name, sync) => {
  const currentEngine = freshWindowPerTest(sync);
  let engine: PersistenceEngine;
  beforeEach(() => {
    engine = currentEngine();
  });

  it('the toolbar, the chapter row, the project total and the daily goal show the new count two frames after the key', async () => {
    const { a } = await openTwoSceneProject(engine, { scene: 'a', text: 'Scene text.' });
    useAppStore.getState().ui.setDailyWords(10);
    renderInEnglish(
      <div id="editor-under-test">
        <EditorPage />
      </div>,
    );
    // The whole page mounts: on a loaded machine that takes a while.
    const loaded = { timeout: 20000 };
    await waitFor(() => expect(document.querySelector('.novel-editor')?.getAttribute('data-scene-id')).toBe(a.id), loaded);
    await waitFor(() => expect(document.querySelector('.toolbar-words')?.textContent).toBe('2'), loaded);

    act(() => {
      pageEditor().commands.insertContentAt(1, 'One two three ');
    });
    await twoFrames();

    expect(document.querySelector('.toolbar-words')?.textContent).toBe('5');
    expect(document.querySelector('.structure-chapter-words')?.textContent).toBe('5 words');
    expect(document.querySelector('.editor-project-counts')?.textContent).toBe('5 words · 1 chapters');
    // The day had 10 words; the scene opened with 2 and now holds 5.
    expect(document.querySelector('.editor-daily-goal > div:nth-child(2)')?.textContent).toMatch(/^13( \/|$)/);
  }, 60000);
});
