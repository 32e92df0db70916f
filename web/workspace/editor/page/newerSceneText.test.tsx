// With CRDT sync on, a scene's text lives in its CRDT document and in its
// record. A failed write of one document is reported until that document is
// stored; at the next load the newer of the two texts wins and the other is
// kept aside.
import { storedValue } from '../../../data/testing/storedDomains';
import { forgetWindowState } from '@/platform/windowState';
import { act, renderHook, waitFor } from '@testing-library/react';
import { startFreshWindow } from '../../../data/testing/freshWindow';
import { getPersistenceStatus, type PersistenceEngine } from '../../../data/persistence';
import { persistenceStatus } from '../../../data/persistence/status';
import { useAppStore } from '../../../shell/store';
import { comparableDocText, editorComparableText, parseSceneContent } from '../core';
import { flushPendingSceneSave } from '../../../shell/frame/pendingSaves';
import { freshWindowPerTest, openTwoSceneProject, PAGE_TEST_MS, UNTIL } from './testProject';
import { useSceneLifecycle } from './useSceneLifecycle';

let engine: PersistenceEngine;
const realSetItem = Storage.prototype.setItem;

function mount() {
  return renderHook(() => useSceneLifecycle({ editable: true, typewriterMode: false, editorScrollRef: { current: null } }));
}

/** Storage refuses every key that starts with `prefix`, as a full disk would. */
function refuse(prefix: string) {
  return vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
    if (key.startsWith(prefix)) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return realSetItem.call(this, key, value);
  });
}

/** The window closes and opens again: memory is gone, storage stays. */
async function reopen(previous: { unmount(): void }, sceneId: string) {
  previous.unmount();
  engine.dispose();
  forgetWindowState('crdt store');
  engine = startFreshWindow();
  act(() => useAppStore.getState().projects.setActiveScene(sceneId));
  const hook = mount();
  await waitFor(() => expect(hook.result.current.loadedSceneId).toBe(sceneId), UNTIL);
  return hook;
}

/** The record's text as local storage holds it (not as this window's memory does). */
function storedOnDisk(sceneId: string): string {
  const records = storedValue<{ id: string; content: string }[]>('scene-records') ?? [];
  return comparableDocText(parseSceneContent(records.find((r) => r.id === sceneId)?.content));
}

const keptAside = (sceneId: string, from: 'crdt' | 'record') =>
  Object.keys(localStorage)
    .filter((key) => key.startsWith(`quillstead:quarantine:scene:${sceneId}:${from}:`))
    .map((key) => JSON.parse(localStorage.getItem(key)!) as { content: string });

describe('a scene whose CRDT document and record disagree', () => {
  const currentEngine = freshWindowPerTest('1');
  beforeEach(() => {
    engine = currentEngine();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => {
    for (const { source } of persistenceStatus.faultList()) persistenceStatus.clearFault(source);
  });

  it("keeps 'error' while its document is not stored, however well another scene saves, and loads the record's newer text", async () => {
    const { a, b } = await openTwoSceneProject(engine, { scene: 'a', text: 'Old text.' });
    const first = mount();
    await waitFor(() => expect(first.result.current.loadedSceneId).toBe(a.id), UNTIL);
    const refusal = refuse(`quillstead:crdt:p1:scene:${a.id}`);
    act(() => {
      first.result.current.editor!.commands.insertContentAt(1, 'Kept word. ');
    });
    expect(getPersistenceStatus()).toBe('error');

    act(() => useAppStore.getState().projects.setActiveScene(b.id));
    await waitFor(() => expect(first.result.current.loadedSceneId).toBe(b.id), UNTIL);
    act(() => {
      first.result.current.editor!.commands.insertContent('Elsewhere.');
    });
    await act(async () => {
      expect(await flushPendingSceneSave()).toBe(true);
    });
    expect(storedOnDisk(b.id)).toBe('Elsewhere.');
    expect(storedOnDisk(a.id)).toBe('Kept word. Old text.');
    expect(getPersistenceStatus()).toBe('error');
    refusal.mockRestore();

    const again = await reopen(first, a.id);
    expect(editorComparableText(again.result.current.editor)).toBe('Kept word. Old text.');
    expect(keptAside(a.id, 'crdt').map((k) => k.content)).toEqual([expect.stringContaining('Old text.')]);
    // The record's text is now the document's, and stored as such.
    await act(async () => {
      await flushPendingSceneSave();
    });
    again.unmount();
    const third = await reopen(again, a.id);
    expect(editorComparableText(third.result.current.editor)).toBe('Kept word. Old text.');
    third.unmount();
  }, PAGE_TEST_MS);

  it('loads the newer document when the record could not be saved, and keeps the record aside', async () => {
    const { a } = await openTwoSceneProject(engine, { scene: 'a', text: 'Old text.' });
    const first = mount();
    await waitFor(() => expect(first.result.current.loadedSceneId).toBe(a.id), UNTIL);
    const refusal = refuse('quillstead:db:');
    act(() => {
      first.result.current.editor!.commands.insertContentAt(1, 'Typed. ');
    });
    await act(async () => {
      expect(await flushPendingSceneSave()).toBe(false);
    });
    refusal.mockRestore();
    expect(storedOnDisk(a.id)).toBe('Old text.');

    const again = await reopen(first, a.id);
    expect(editorComparableText(again.result.current.editor)).toBe('Typed. Old text.');
    expect(keptAside(a.id, 'record').map((k) => k.content)).toEqual([expect.stringContaining('Old text.')]);
    again.unmount();
  }, PAGE_TEST_MS);
});
