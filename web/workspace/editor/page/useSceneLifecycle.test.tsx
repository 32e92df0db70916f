// The scene's road through the page with the real data layer and store:
// every way out of a scene writes its pending text first.
import { storedText as storedDomainText, storedValue } from '../../../data/testing/storedDomains';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { PersistenceEngine } from '../../../data/persistence';
import { useAppStore } from '../../../shell/store';
import { comparableDocText } from '../core';
import { flushPendingSceneSave } from '../../../shell/frame/pendingSaves';
import { freshWindowPerTest, openTwoSceneProject, storedText, UNTIL } from './testProject';
import { useSceneLifecycle } from './useSceneLifecycle';

let engine: PersistenceEngine;


const project = () => openTwoSceneProject(engine, { scene: 'b', text: 'Second scene.' });

function mount() {
  return renderHook(() => useSceneLifecycle({ editable: true, typewriterMode: false, editorScrollRef: { current: null } }));
}

describe.each([
  ['plain record path', '0'],
  ['CRDT path', '1'],
])('the scene lifecycle on the %s', (_name, sync) => {
  const currentEngine = freshWindowPerTest(sync);
  beforeEach(() => {
    engine = currentEngine();
  });

  it('switching scenes before the autosave writes the first scene, and the second loads its own text', async () => {
    const { a, b } = await project();
    const { result } = mount();
    await waitFor(() => expect(result.current.loadedSceneId).toBe(a.id), UNTIL);
    act(() => {
      result.current.editor!.commands.insertContent('Typed before the switch.');
    });
    expect(result.current.saveStatus).toBe('dirty');
    act(() => useAppStore.getState().projects.setActiveScene(b.id));
    await waitFor(() => expect(storedText(a.id)).toBe('Typed before the switch.'), UNTIL);
    await waitFor(() => expect(result.current.loadedSceneId).toBe(b.id), UNTIL);
    expect(comparableDocText(result.current.editor!.getJSON())).toBe('Second scene.');
    expect(storedDomainText('scene-records')).toContain('Typed before the switch.');
  });

  it('a scene the writer clears is stored as cleared, and "Saved" follows the stored write', async () => {
    const { b } = await project();
    act(() => useAppStore.getState().projects.setActiveScene(b.id));
    const { result } = mount();
    await waitFor(() => expect(result.current.loadedSceneId).toBe(b.id), UNTIL);
    act(() => {
      result.current.editor!.commands.clearContent(true);
    });
    expect(result.current.saveStatus).toBe('dirty');
    await act(async () => {
      expect(await flushPendingSceneSave()).toBe(true);
    });
    expect(storedText(b.id)).toBe('');
    expect(result.current.saveStatus).toBe('saved');
    expect(useAppStore.getState().ui.editorDirty).toBe(false);
  });

  it('leaving the editor page writes the pending text', async () => {
    const { a } = await project();
    const { result } = mount();
    await waitFor(() => expect(result.current.loadedSceneId).toBe(a.id), UNTIL);
    act(() => {
      result.current.editor!.commands.insertContent('Off to the codex.');
    });
    act(() => useAppStore.getState().ui.setPage('codex'));
    await waitFor(() => expect(storedText(a.id)).toBe('Off to the codex.'), UNTIL);
  });

  it('a new title takes the scene\'s save road: "Unsaved" until stored, and the close guard\'s save writes it', async () => {
    const { a } = await project();
    const { result } = mount();
    await waitFor(() => expect(result.current.loadedSceneId).toBe(a.id), UNTIL);
    act(() => result.current.saveTitle(a.id, 'Harbour at night'));
    expect(result.current.saveStatus).toBe('dirty');
    await act(async () => {
      expect(await flushPendingSceneSave()).toBe(true);
    });
    expect(result.current.saveStatus).toBe('saved');
    const stored = storedValue<{ id: string; title: string }[]>('scene-records')!;
    expect(stored.find((record) => record.id === a.id)?.title).toBe('Harbour at night');
    expect(storedValue<{ id: string; title: string }[]>('scenes')!.find((scene) => scene.id === a.id)?.title).toBe('Harbour at night');
  });

  it('a failed write shows the error, never "Saved"', async () => {
    const { a } = await project();
    const { result } = mount();
    await waitFor(() => expect(result.current.loadedSceneId).toBe(a.id), UNTIL);
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation((key: string) => {
      if (key.startsWith('quillstead:db:')) throw new DOMException('full', 'QuotaExceededError');
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    act(() => {
      result.current.editor!.commands.insertContent('Nowhere to go.');
    });
    await act(async () => {
      expect(await flushPendingSceneSave()).toBe(false);
    });
    expect(result.current.saveStatus).toBe('error');
    expect(useAppStore.getState().ui.editorDirty).toBe(true);
    setItem.mockRestore();
  });
});
