// Loading the active scene into the editor: read its record; on the CRDT
// path bind its document (the newer of document and record wins, the other
// is kept aside), on the plain path put the record's document into the
// editor. The scene counts as loaded once its text is drawn in.
import type { Editor } from '@tiptap/core';
import { useEffect, useState } from 'react';
import type * as Y from 'yjs';
import type { DelayedValue } from '../../../data/delayedSave';
import { appEvents } from '../../../data/events';
import { dbGetScene, type SceneRecord } from '../../../data/functions';
import { useAppStore } from '../../../shell/store';
import {
  comparableDocText,
  countWords,
  getSceneCrdtDoc,
  normalizeSceneText,
  openSceneCrdtDoc,
  openSceneDocument,
  parseSceneContent,
  pmNodePlainText,
  resetLiveWords,
  sceneCrdtDocText,
  type EditorSaveStatus,
} from '../core';
import { keepLosingSceneText, newerSceneText } from './newerSceneText';
import type { SceneSaveController } from './saveController';
import type { SceneRefs } from './sceneRefs';
import { boundClock } from './useSceneAutosave';

/** The scene's CRDT document the editor is bound to. */
export interface SceneBinding {
  sceneId: string;
  doc: Y.Doc;
  stop: () => void;
}

/** What the page draws of the load: the editor's scene, its record and figures. */
export interface SceneView {
  setBinding: (binding: SceneBinding | null) => void;
  setRecord: (record: SceneRecord | null) => void;
  setLoadedSceneId: (sceneId: string | null) => void;
  setWords: (count: number) => void;
  setPlainText: (text: string) => void;
  setSaveStatus: (status: EditorSaveStatus) => void;
}

const store = () => useAppStore.getState();

export function useSceneLoad(options: {
  crdt: boolean;
  codexMode: boolean;
  activeProjectId: string | null;
  activeSceneId: string | null;
  cloudProjectId: string | null;
  editor: Editor | null;
  bound: boolean;
  binding: SceneBinding | null;
  record: SceneRecord | null;
  refs: SceneRefs;
  controller: SceneSaveController;
  figuresLater: DelayedValue<() => void>;
  view: SceneView;
}): void {
  const { crdt, codexMode, activeProjectId, activeSceneId, cloudProjectId, editor, bound, binding, record, refs, controller, figuresLater, view } = options;
  const { loadedRef, freshRecordRef, storedTextRef, titleRef, wordsRef, baselineRef, activeRef } = refs;
  const [reload, setReload] = useState(0);

  // A document rebuilt elsewhere (restore, import, another window's seed) is bound again.
  useEffect(() => {
    const onRemote = (event: { docType: string; docId: string }) => {
      if (event.docType === 'scene' && event.docId === activeRef.current) setReload((n) => n + 1);
    };
    appEvents.on('crdt:remote-applied', onRemote);
    return () => appEvents.off('crdt:remote-applied', onRemote);
  }, [activeRef]);

  // The loader: read the record; bind its CRDT document or put the record into the editor.
  useEffect(() => {
    figuresLater.flush();
    loadedRef.current = null;
    freshRecordRef.current = null;
    view.setLoadedSceneId(null);
    view.setRecord(null);
    resetLiveWords(null);
    if (codexMode) {
      // What was typed in the scene is written before the editor shows the entry.
      void controller.flush();
      view.setBinding(null);
      view.setWords(0);
      return;
    }
    if (!activeSceneId || !activeProjectId) {
      view.setBinding(null);
      view.setWords(0);
      view.setPlainText('');
      return;
    }
    let live = true;
    let opened: SceneBinding | null = null;
    void dbGetScene(activeSceneId).then((found) => {
      if (!live) return;
      freshRecordRef.current = found;
      view.setRecord(found);
      if (!found) return;
      titleRef.current = found.title;
      baselineRef.current = { scene: found.wordCount ?? 0, daily: store().ui.dailyWords };
      storedTextRef.current = comparableDocText(parseSceneContent(found.content));
      if (crdt) {
        // The newer of the document and the record wins; the other is kept aside.
        const doc = getSceneCrdtDoc(activeProjectId, activeSceneId);
        const newer = newerSceneText(activeProjectId, activeSceneId, doc, found);
        if (newer !== 'same') keepLosingSceneText(activeSceneId, newer === 'doc' ? 'record' : 'doc', doc, found);
        const open = openSceneCrdtDoc({
          projectId: activeProjectId,
          sceneId: activeSceneId,
          recordContent: found.content,
          cloudProjectId,
          recordIsNewer: newer === 'record',
        });
        opened = { sceneId: activeSceneId, doc: open.doc, stop: open.stop };
        view.setBinding(opened);
      }
    });
    return () => {
      live = false;
      opened?.stop();
    };
    // The view's setters and the refs are the same on every render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [activeSceneId, activeProjectId, crdt, cloudProjectId, reload, codexMode, controller]);

  // Plain path: the record's document goes into the one editor, without a change event.
  // Only the record this load has read: effects of the render that started the
  // load still see the record held before it.
  useEffect(() => {
    if (crdt || codexMode || !editor || !record || record !== freshRecordRef.current || record.id !== activeSceneId) return;
    openSceneDocument(editor, parseSceneContent(record.content));
    markLoaded(record.id, editor);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [crdt, codexMode, editor, record, activeSceneId]);

  // CRDT path: the scene counts as loaded once its document is drawn in the editor.
  useEffect(() => {
    if (!crdt || !editor || !binding || !bound || binding.sceneId !== activeSceneId) return;
    markLoaded(binding.sceneId, editor);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [crdt, editor, binding, bound, activeSceneId]);

  function markLoaded(sceneId: string, current: Editor) {
    loadedRef.current = sceneId;
    view.setLoadedSceneId(sceneId);
    const text = pmNodePlainText(current.state.doc);
    const count = countWords(text);
    figuresLater.flush();
    wordsRef.current = count;
    baselineRef.current = { ...baselineRef.current, scene: count };
    view.setWords(count);
    view.setPlainText(text);
    resetLiveWords(sceneId, count);
    if (!controller.hasPending(sceneId)) view.setSaveStatus('saved');
    // A document newer than its record (text stored after the last save, a
    // collaborator's edits) refreshes the record, never the other way round.
    const projectId = store().projects.activeProjectId;
    // Only the bound document's own text is written: an editor that still shows
    // something else (the codex entry it held a moment ago) must not become the scene.
    const showsBoundDoc = !!binding && comparableDocText(current.state.doc.toJSON()) === sceneCrdtDocText(binding.doc);
    if (crdt && projectId && showsBoundDoc && normalizeSceneText(text) !== storedTextRef.current) {
      controller.changed({ projectId, sceneId, doc: current.state.doc, title: titleRef.current, crdtClock: boundClock(crdt, binding) });
    }
  }
}
