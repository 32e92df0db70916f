// The save shortcut and codex mode on the scene's real road (data layer, store
// and CRDT store), on both paths.
import { storedText as storedDomainText } from '../../../data/testing/storedDomains';
import { act, renderHook, waitFor } from '@testing-library/react';
import * as db from '../../../data/functions';
import type { PersistenceEngine } from '../../../data/persistence';
import { useAppStore } from '../../../shell/store';
import { editorComparableText, getSceneCrdtDoc, sceneCrdtDocText, textToSceneDocument, loadSceneDocument } from '../core';
import { freshWindowPerTest, openTwoSceneProject, storedText, UNTIL } from './testProject';
import { useSceneLifecycle, type SceneLifecycle } from './useSceneLifecycle';
import { listVersions, versionDocument } from '../../history/versions';

let engine: PersistenceEngine;

const project = () => openTwoSceneProject(engine, { scene: 'a', text: 'Scene text.' });

function mount(initial: { codexMode: boolean }, onRender?: (sceneLifecycle: SceneLifecycle) => void) {
  const onCodexChange = vi.fn();
  const hook = renderHook(
    (props: { codexMode: boolean }) => {
      const sceneLifecycle = useSceneLifecycle({ editable: true, typewriterMode: false, editorScrollRef: { current: null }, codexMode: props.codexMode, onCodexChange, manualSaveLabel: () => 'Manual save' });
      onRender?.(sceneLifecycle);
      return sceneLifecycle;
    },
    { initialProps: initial },
  );
  return { ...hook, onCodexChange };
}

/** Every scene read lands a few milliseconds late, as a real disk read can. */
function slowSceneReads() {
  const read = db.dbGetScene;
  vi.spyOn(db, 'dbGetScene').mockImplementation(async (id) => {
    await new Promise((resolve) => setTimeout(resolve, 5));
    return read(id);
  });
}

type Hook = ReturnType<typeof mount>;

describe.each([
  ['plain record path', '0'],
  ['CRDT path', '1'],
])('the save shortcut and codex mode on the %s', (_name, sync) => {
  const currentEngine = freshWindowPerTest(sync);
  beforeEach(() => {
    engine = currentEngine();
  });

  it('Ctrl+S writes the editor text to storage at once and ends "saved"', async () => {
    const { a } = await project();
    const { result } = mount({ codexMode: false });
    await waitFor(() => expect(result.current.loadedSceneId).toBe(a.id), UNTIL);
    act(() => {
      result.current.editor!.commands.insertContentAt(1, 'Now. ');
    });
    await act(async () => {
      expect(await result.current.saveManually()).toBe(true);
    });
    expect(storedText(a.id)).toBe('Now. Scene text.');
    expect(storedDomainText('scene-records')).toContain('Now. ');
    expect(result.current.saveStatus).toBe('saved');
    // Either path keeps a "Manual save" version, each in its own store.
    const versions = await listVersions({ crdt: sync === '1', projectId: 'p1', sceneId: a.id });
    expect(versions.map((v) => v.label)).toEqual(['Manual save']);
    expect(versionDocument(versions[0])?.content?.[0]?.content?.[0]?.text).toBe('Now. Scene text.');
  });

  it('a failed Ctrl+S shows "error", never "Will save…", and logs the failure', async () => {
    const { a } = await project();
    const { result } = mount({ codexMode: false });
    await waitFor(() => expect(result.current.loadedSceneId).toBe(a.id), UNTIL);
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation((key: string) => {
      if (key.startsWith('quillstead:db:')) throw new DOMException('full', 'QuotaExceededError');
    });
    act(() => {
      result.current.editor!.commands.insertContent('Kept. ');
    });
    await act(async () => {
      expect(await result.current.saveManually()).toBe(false);
    });
    setItem.mockRestore();
    expect(result.current.saveStatus).toBe('error');
    expect(useAppStore.getState().ui.editorDirty).toBe(true);
    const logged = errors.mock.calls.map((call) => call.join(' ')).join('\n');
    expect(logged).toContain(sync === '0' ? '[editor] Ctrl+S save failed:' : '[editor] Ctrl+S CRDT mirror save failed:');
  });

  it('codex mode writes the scene first and never lets the entry text reach the scene', async () => {
    const { a } = await project();
    const { result, rerender, onCodexChange } = mount({ codexMode: false });
    await waitFor(() => expect(result.current.loadedSceneId).toBe(a.id), UNTIL);
    act(() => {
      result.current.editor!.commands.insertContentAt(1, 'Typed first. ');
    });
    rerender({ codexMode: true });
    await waitFor(() => expect(result.current.codexEditor).not.toBeNull(), UNTIL);
    expect(storedText(a.id)).toBe('Typed first. Scene text.');
    act(() => {
      loadSceneDocument(result.current.codexEditor, textToSceneDocument('A tall woman.'));
      result.current.codexEditor!.commands.insertContent('Very ');
    });
    expect(onCodexChange).toHaveBeenCalled();
    await act(async () => {
      await result.current.saveNow();
    });
    expect(storedText(a.id)).toBe('Typed first. Scene text.');
    if (sync === '1') expect(sceneCrdtDocText(getSceneCrdtDoc('p1', a.id))).toBe('Typed first. Scene text.');

    // Leaving codex mode reads the scene again; it counts as loaded only
    // once that read has landed.
    const recordBefore = result.current.record;
    rerender({ codexMode: false });
    await waitFor(() => {
      expect(result.current.record).not.toBe(recordBefore);
      expect(result.current.loadedSceneId).toBe(a.id);
    }, UNTIL);
    expect(editorComparableText(result.current.editor)).toBe('Typed first. Scene text.');
  });

  // Each route comes back to scene A after its typing was written, while the
  // record read before that typing is still held by the page.
  it.each([
    [
      'leaving codex mode',
      async ({ result, rerender }: Hook) => {
        rerender({ codexMode: true });
        await waitFor(() => expect(result.current.codexEditor).not.toBeNull(), UNTIL);
        rerender({ codexMode: false });
      },
    ],
    [
      'coming back before the other scene has been read',
      async (_hook: Hook, b: string, a: string) => {
        act(() => useAppStore.getState().projects.setActiveScene(b));
        act(() => useAppStore.getState().projects.setActiveScene(a));
      },
    ],
  ])('%s never shows nor saves the text from before the last write', async (_route, comeBack) => {
    const { a, b } = await project();
    const seen: { text: string; loaded: string | null }[] = [];
    let watching = false;
    const hook = mount({ codexMode: false }, (sceneLifecycle) => {
      if (watching) seen.push({ text: editorComparableText(sceneLifecycle.editor), loaded: sceneLifecycle.loadedSceneId });
    });
    await waitFor(() => expect(hook.result.current.loadedSceneId).toBe(a.id), UNTIL);
    act(() => {
      hook.result.current.editor!.commands.insertContentAt(1, 'Typed first. ');
    });
    slowSceneReads();
    watching = true;

    await comeBack(hook, b.id, a.id);
    // The save shortcut pressed before the fresh read lands has no scene to write.
    await act(async () => {
      await hook.result.current.saveManually();
    });
    await waitFor(() => expect(hook.result.current.loadedSceneId).toBe(a.id), UNTIL);

    expect(editorComparableText(hook.result.current.editor)).toBe('Typed first. Scene text.');
    expect(storedText(a.id)).toBe('Typed first. Scene text.');
    expect(seen.map((s) => s.text)).not.toContain('Scene text.');
    expect(seen.filter((s) => s.loaded === a.id).map((s) => s.text)).not.toContain('');
  });
});
