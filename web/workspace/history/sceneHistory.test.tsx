// The scene history on the scene's real road (data layer, store and CRDT
// store), on both paths: automatic versions, the diff of a kept version and
// restore.
import { act, renderHook, waitFor } from '@testing-library/react';
import { dbListSceneSnapshots, dbSaveSceneSnapshot } from '../../data/functions';
import { useAppStore } from '../../shell/store';
import { editorComparableText } from '../editor/core';
import { freshWindowPerTest, openTwoSceneProject, storedText } from '../editor/page/testProject';
import { useSceneLifecycle } from '../editor/page/useSceneLifecycle';
import { documentDiff } from './model/documentDiff';
import { useSceneHistory } from './useSceneHistory';
import { listVersions, versionDocument } from './versions';

const sceneDoc = (text: string) => ({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text }] }] });
const t = (key: string) => ({ 'editor.historyBeforeRestore': 'Before restore', 'editor.sceneSaved': 'Scene saved' })[key] ?? key;

function mount() {
  return renderHook(() => {
    const sceneLifecycle = useSceneLifecycle({ editable: true, typewriterMode: false, editorScrollRef: { current: null } });
    const history = useSceneHistory({ editor: sceneLifecycle.editor, projectId: 'p1', sceneId: sceneLifecycle.loadedSceneId, crdt: sceneLifecycle.crdt, saveNow: sceneLifecycle.saveNow, t });
    return { sceneLifecycle, history };
  });
}

describe.each([
  ['plain record path', '0'],
  ['CRDT path', '1'],
])('scene history on the %s', (_name, sync) => {
  const engine = freshWindowPerTest(sync);
  const crdt = sync === '1';

  async function typeAndSave(result: ReturnType<typeof mount>['result'], text: string) {
    act(() => {
      result.current.sceneLifecycle.editor!.commands.insertContentAt(1, text);
    });
    await act(async () => {
      await result.current.sceneLifecycle.saveNow();
    });
  }

  it('every third autosave of a scene keeps a version, counted per scene, and a kept version is diffed', async () => {
    const { a, b } = await openTwoSceneProject(engine(), { scene: 'a', text: 'Scene text.' });
    const { result } = mount();
    await waitFor(() => expect(result.current.sceneLifecycle.loadedSceneId).toBe(a.id));
    await typeAndSave(result, 'One. ');
    await typeAndSave(result, 'Two. ');
    act(() => useAppStore.getState().projects.setActiveScene(b.id));
    await waitFor(() => expect(result.current.sceneLifecycle.loadedSceneId).toBe(b.id));
    await typeAndSave(result, 'Other. ');
    act(() => useAppStore.getState().projects.setActiveScene(a.id));
    await waitFor(() => expect(result.current.sceneLifecycle.loadedSceneId).toBe(a.id));
    expect(await listVersions({ crdt, projectId: 'p1', sceneId: a.id })).toEqual([]);
    await typeAndSave(result, 'Three. ');

    const versions = await listVersions({ crdt, projectId: 'p1', sceneId: a.id });
    expect(versions).toHaveLength(1);
    expect(await listVersions({ crdt, projectId: 'p1', sceneId: b.id })).toEqual([]);
    await waitFor(() => expect(result.current.history.activeSnapshots.map((v) => v.id)).toEqual([versions[0].id]));
    // A version of either store is compared word by word with another text.
    const kept = versionDocument(versions[0]);
    const base = { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Three. Two. Scene text.' }] }] };
    const merged = documentDiff(base, kept).mergedDoc.content![0].content!;
    expect(merged.map((n) => [n.text, n.marks?.[0]?.type ?? null])).toEqual([
      ['Three. Two. ', null],
      ['One. ', 'diffIns'],
      ['Scene text.', null],
    ]);
  });

  it('a new version goes to the scene’s own history; an older snapshot record is still listed, renamed and deleted', async () => {
    const { a } = await openTwoSceneProject(engine(), { scene: 'a', text: 'Scene text.' });
    const older = await dbSaveSceneSnapshot({ sceneId: a.id, contentJson: JSON.stringify(sceneDoc('Old record.')), wordCount: 2 });
    const { result } = mount();
    await waitFor(() => expect(result.current.sceneLifecycle.loadedSceneId).toBe(a.id));
    engine().flushNow();
    const domainBefore = localStorage.getItem('quillstead:db:scene-snapshots');
    expect(domainBefore).toContain('Old record.');
    vi.spyOn(window, 'prompt').mockReturnValue('Named');
    await act(async () => {
      await result.current.history.handleSaveNamedSnapshot();
    });
    engine().flushNow();
    expect(localStorage.getItem('quillstead:db:scene-snapshots')).toBe(domainBefore);
    await waitFor(() => expect(result.current.history.activeSnapshots.map((v) => v.label)).toEqual(['Named', null]));
    expect(versionDocument(result.current.history.activeSnapshots[1])).toEqual(sceneDoc('Old record.'));
    await act(async () => {
      await result.current.history.renameSnapshot(older.id, 'Kept from before');
    });
    await waitFor(() => expect(result.current.history.activeSnapshots.map((v) => v.label)).toEqual(['Named', 'Kept from before']));
    await act(async () => {
      await result.current.history.deleteSnapshot(older.id);
    });
    await waitFor(() => expect(result.current.history.activeSnapshots.map((v) => v.label)).toEqual(['Named']));
    expect(await dbListSceneSnapshots(a.id)).toEqual([]);
  });

  it('restore keeps the current text as a version first, then shows and stores the restored one', async () => {
    const { a } = await openTwoSceneProject(engine(), { scene: 'a', text: 'Scene text.' });
    const { result } = mount();
    await waitFor(() => expect(result.current.sceneLifecycle.loadedSceneId).toBe(a.id));
    vi.spyOn(window, 'prompt').mockReturnValue('  First draft ');
    await act(async () => {
      await result.current.history.handleSaveNamedSnapshot();
    });
    await typeAndSave(result, 'Rewritten. ');
    await waitFor(() => expect(result.current.history.activeSnapshots.map((v) => v.label)).toEqual(['First draft']));

    await act(async () => {
      await result.current.history.restoreSnapshot(result.current.history.activeSnapshots[0]);
    });
    expect(editorComparableText(result.current.sceneLifecycle.editor)).toBe('Scene text.');
    await waitFor(() => expect(storedText(a.id)).toBe('Scene text.'));
    const versions = await listVersions({ crdt, projectId: 'p1', sceneId: a.id });
    expect(versions.map((v) => v.label)).toEqual(['Before restore', 'First draft']);
    expect(versionDocument(versions[0])?.content?.[0]?.content?.[0]?.text).toBe('Rewritten. Scene text.');
    expect(useAppStore.getState().ui.toasts.at(-1)?.title).toBe('Scene saved');
  });
});
