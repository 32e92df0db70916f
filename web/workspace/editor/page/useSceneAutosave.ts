// The scene's autosave: the save controller with its writers, and the handler
// every edit of the editor goes through (live counts at once, the store's
// figures after a pause, the change to the controller).
import type { Editor } from '@tiptap/core';
import { useCallback, useEffect, useMemo, useRef } from 'react';
import { ySyncPluginKey } from 'y-prosemirror';
import type * as Y from 'yjs';
import type { DelayedValue } from '../../../data/delayedSave';
import { subscribePersistenceStatus } from '../../../data/persistence';
import { useAppStore } from '../../../shell/store';
import { docWordCount, normalizeSceneText, pmNodePlainText, publishLiveWords, type EditorSaveStatus, type SceneEditorUpdateHandler } from '../core';
import { pushVersion } from '../../history/versions';
import { crdtClockOf } from './newerSceneText';
import { SceneSaveController, type PendingSceneChange } from './saveController';
import { createManualSceneWriter, createSceneWriter, type TakeVersion } from './sceneWriter';
import type { SceneRefs } from './sceneRefs';

const store = () => useAppStore.getState();

export function useSceneAutosave(options: {
  crdt: boolean;
  refs: SceneRefs;
  setSaveStatus: (status: EditorSaveStatus) => void;
  manualSaveLabel?: () => string;
  /** How long after the last change the scene is written (the phone writes sooner). */
  autosaveDelayMs?: number;
}) {
  const { crdt, refs, setSaveStatus } = options;
  const { loadedRef, storedTextRef, activeRef } = refs;
  // Automatic and manual-save versions go to the scene's history in either mode.
  const takeVersion = useMemo<TakeVersion>(
    () => (change, version) => pushVersion({ crdt, projectId: change.projectId, sceneId: change.sceneId }, version),
    [crdt],
  );
  const controller = useMemo(
    () =>
      new SceneSaveController({
        delayMs: options.autosaveDelayMs,
        write: createSceneWriter({ withSnapshots: () => true, takeVersion }),
        onStatus: (status: EditorSaveStatus, change: PendingSceneChange) => {
          const { sceneId } = change;
          if (status === 'saved' && sceneId === loadedRef.current && change.doc) storedTextRef.current = normalizeSceneText(pmNodePlainText(change.doc));
          if (sceneId === activeRef.current) setSaveStatus(status);
          if (status === 'saved') store().ui.setEditorDirty(false);
          else if (status === 'dirty' || status === 'error') store().ui.setEditorDirty(true);
        },
      }),
    // The refs are the same objects on every render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [crdt, setSaveStatus, takeVersion],
  );
  const saveNow = useCallback(() => controller.flush(), [controller]);
  const manualLabelRef = useRef(options.manualSaveLabel);
  manualLabelRef.current = options.manualSaveLabel;
  const manualWriter = useMemo(
    () => createManualSceneWriter({ crdt, manualLabel: () => manualLabelRef.current?.() ?? 'Manual save', takeVersion }),
    [crdt, takeVersion],
  );

  // Once another write has reached storage again (space was freed, the
  // interval flushed), the text whose write failed is written too, and the
  // status says so.
  useEffect(
    () =>
      subscribePersistenceStatus((status) => {
        if (status === 'saved' && controller.hasFailed()) void controller.flush();
      }),
    [controller],
  );

  return { controller, saveNow, manualWriter };
}

export interface SceneEditContext {
  crdt: boolean;
  codexMode: boolean;
  editor: Editor | null;
  /** Whether the editor has drawn in its CRDT document. */
  bound: boolean;
  binding: { doc: Y.Doc } | null;
  refs: SceneRefs;
  controller: SceneSaveController;
  figuresLater: DelayedValue<() => void>;
  setWords: (count: number) => void;
  setPlainText: (text: string) => void;
  onCodexChange?: (editor: Editor) => void;
}

/** The handler of every change of the editor's text. */
export function sceneEditHandler(context: SceneEditContext): SceneEditorUpdateHandler {
  const { crdt, codexMode, editor, bound, refs, controller, figuresLater } = context;
  const { loadedRef, storedTextRef, titleRef, wordsRef, baselineRef, activeRef } = refs;
  return (current, change) => {
    if (codexMode) {
      if (!isBoundToCrdt(current)) context.onCodexChange?.(current);
      return;
    }
    const sceneId = loadedRef.current;
    const projectId = store().projects.activeProjectId;
    // Before its scene is drawn in, an editor's content says nothing about the scene.
    if (!sceneId || !projectId || sceneId !== activeRef.current) return;
    if (crdt && (!bound || current !== editor)) return;
    const doc = current.state.doc;
    if (change.remote && normalizeSceneText(pmNodePlainText(doc)) === storedTextRef.current) return;
    // Counted per paragraph: a keystroke recounts only the paragraph it changed.
    const count = docWordCount(doc);
    const daily = change.remote ? null : baselineRef.current.daily + Math.max(0, count - baselineRef.current.scene);
    wordsRef.current = count;
    publishLiveWords(sceneId, count, daily);
    figuresLater.set(() => {
      if (daily !== null) store().ui.setDailyWords(daily);
      if (store().projects.scenes.find((s) => s.id === sceneId)?.wordCount !== count) store().projects.updateScene(sceneId, { wordCount: count });
      if (loadedRef.current !== sceneId) return;
      context.setWords(count);
      context.setPlainText(pmNodePlainText(doc));
    });
    controller.changed({ projectId, sceneId, doc, title: titleRef.current, crdtClock: boundClock(crdt, context.binding) });
  };
}

/** The bound document's clock, which the saved record keeps; none on the plain path. */
export function boundClock(crdt: boolean, binding: { doc: Y.Doc } | null): string | undefined {
  return crdt && binding ? crdtClockOf(binding.doc) : undefined;
}

/** True for an editor drawn from a CRDT document: its content is that document. */
export function isBoundToCrdt(editor: Editor): boolean {
  return !editor.isDestroyed && ySyncPluginKey.getState(editor.state) !== undefined;
}
