// The road of the active scene from storage into the editor and back: load,
// bind (CRDT document or plain record), autosave, save on every way out, and
// the writing sessions around it.
import type { Editor } from '@tiptap/core';
import { useCallback, useEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { ySyncPluginKey } from 'y-prosemirror';
import type * as Y from 'yjs';
import { DelayedValue } from '../../../data/delayedSave';
import { appEvents } from '../../../data/events';
import { dbGetScene, type SceneRecord } from '../../../data/functions';
import { isCrdtSyncEnabled } from '../../../data/crdt';
import { subscribePersistenceStatus } from '../../../data/persistence';
import { useAppStore } from '../../../shell/store';
import {
  countWords,
  docWordCount,
  getSceneCrdtDoc,
  openSceneDocument,
  normalizeSceneText,
  openSceneCrdtDoc,
  parseSceneContent,
  pmNodePlainText,
  publishLiveWords,
  resetLiveWords,
  useSceneEditor,
  comparableDocText,
  sceneCrdtDocText,
  type EditorSaveStatus,
} from '../core';
import { registerPendingSceneSave } from '../../../shell/frame/pendingSaves';
import { SceneSaveController, type PendingSceneChange } from './saveController';
import { crdtClockOf, keepLosingSceneText, newerSceneText } from './newerSceneText';
import { createManualSceneWriter, createSceneWriter, type TakeVersion } from './sceneWriter';
import { pushVersion } from '../../history/versions';
import { WritingSessionTracker } from './writingSession';

interface Binding {
  sceneId: string;
  doc: Y.Doc;
  stop: () => void;
}

export interface SceneLifecycleOptions {
  editable: boolean;
  typewriterMode: boolean;
  editorScrollRef: RefObject<HTMLElement | null>;
  openLink?: (href: string) => void;
  /**
   * A codex entry is open in the editor: the scene is let go (its pending
   * text written first) and the editor is unbound from the scene's CRDT
   * document, so the entry's text can never reach the scene.
   */
  codexMode?: boolean;
  /** Every change of the editor's text while in codex mode. */
  onCodexChange?: (editor: Editor) => void;
  /** The history label of a manual save ("Manual save"). */
  manualSaveLabel?: () => string;
}

export interface SceneLifecycle {
  editor: Editor | null;
  crdt: boolean;
  /** The active scene's record as the load now running read it; null while loading. */
  record: SceneRecord | null;
  /** The scene whose text the editor shows; null while loading. */
  loadedSceneId: string | null;
  words: number;
  plainText: string;
  saveStatus: EditorSaveStatus;
  saveNow: () => Promise<boolean>;
  /** The save shortcut: writes the editor's scene now; null when no scene is drawn in. */
  saveManually: () => Promise<boolean> | null;
  /** In codex mode, the editor once it is free of any scene document; else null. */
  codexEditor: Editor | null;
  /** A new title of the scene: it goes out on the scene's save road, 600 ms after the last keystroke. */
  saveTitle: (sceneId: string, title: string) => void;
}

const store = () => useAppStore.getState();
// The counters beside the text follow every key through the live count
// (`publishLiveWords`); the store's counts and the readability figures follow
// a pause in typing, or each autosave period of unbroken typing: updating
// them re-renders the page.
const FIGURES_DELAY_MS = 300;
const FIGURES_MAX_WAIT_MS = 5000;

export function useSceneLifecycle(options: SceneLifecycleOptions): SceneLifecycle {
  const crdt = useMemo(isCrdtSyncEnabled, []);
  const codexMode = !!options.codexMode;
  const activeProjectId = useAppStore((s) => s.projects.activeProjectId);
  const activeSceneId = useAppStore((s) => s.projects.activeSceneId);
  const cloudProjectId = useAppStore((s) =>
    activeProjectId ? (s.sync.projectSyncStates[activeProjectId]?.cloudProjectId ?? null) : null,
  );
  const [binding, setBinding] = useState<Binding | null>(null);
  const [reload, setReload] = useState(0);
  const [record, setRecord] = useState<SceneRecord | null>(null);
  const [loadedSceneId, setLoadedSceneId] = useState<string | null>(null);
  const [words, setWords] = useState(0);
  const [plainText, setPlainText] = useState('');

  const { editor, saveStatus, setSaveStatus, onUpdateRef, bound } = useSceneEditor({
    typewriterMode: options.typewriterMode,
    editorScrollRef: options.editorScrollRef,
    collaborationDoc: crdt && !codexMode ? (binding?.doc ?? null) : null,
    editable: options.editable,
    openLink: options.openLink,
  });

  // Refs read by handlers that outlive a render.
  const loadedRef = useRef<string | null>(null);
  // The record read by the load now running; null until its read lands. A
  // record held from an earlier read can be older than what has been written
  // since (typing saved on the way into codex mode or to another scene).
  const freshRecordRef = useRef<SceneRecord | null>(null);
  const storedTextRef = useRef('');
  const titleRef = useRef('');
  const wordsRef = useRef(0);
  const figuresLater = useMemo(
    () => new DelayedValue<() => void>({ delayMs: FIGURES_DELAY_MS, maxWaitMs: FIGURES_MAX_WAIT_MS, write: (show) => show() }),
    [],
  );
  const baselineRef = useRef({ scene: 0, daily: 0 });
  const activeRef = useRef(activeSceneId);
  activeRef.current = activeSceneId;

  // Automatic and manual-save versions go to the scene's history in either mode.
  const takeVersion = useMemo<TakeVersion>(
    () => (change, version) => pushVersion({ crdt, projectId: change.projectId, sceneId: change.sceneId }, version),
    [crdt],
  );
  const controller = useMemo(
    () =>
      new SceneSaveController({
        write: createSceneWriter({ withSnapshots: () => true, takeVersion }),
        onStatus: (status: EditorSaveStatus, change: PendingSceneChange) => {
          const { sceneId } = change;
          if (status === 'saved' && sceneId === loadedRef.current && change.doc) storedTextRef.current = normalizeSceneText(pmNodePlainText(change.doc));
          if (sceneId === activeRef.current) setSaveStatus(status);
          if (status === 'saved') store().ui.setEditorDirty(false);
          else if (status === 'dirty' || status === 'error') store().ui.setEditorDirty(true);
        },
      }),
    [crdt, setSaveStatus, takeVersion],
  );
  const tracker = useMemo(() => new WritingSessionTracker(), []);
  const saveNow = useCallback(() => controller.flush(), [controller]);
  const manualLabelRef = useRef(options.manualSaveLabel);
  manualLabelRef.current = options.manualSaveLabel;
  const manualWriter = useMemo(
    () => createManualSceneWriter({ crdt, manualLabel: () => manualLabelRef.current?.() ?? 'Manual save', takeVersion }),
    [crdt, takeVersion],
  );

  useEffect(() => registerPendingSceneSave(saveNow), [saveNow]);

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

  // Any change of the active scene or page, by any route, writes first: the
  // store calls this synchronously, before the next scene is rendered.
  useEffect(() => {
    const unsubscribe = useAppStore.subscribe((next, prev) => {
      const sceneChanged = next.projects.activeSceneId !== prev.projects.activeSceneId;
      const pageChanged = next.ui.currentPage !== prev.ui.currentPage;
      if (sceneChanged || (pageChanged && prev.ui.currentPage === 'editor')) void controller.flush();
      if (sceneChanged) {
        const nextId = next.projects.activeSceneId;
        const nextScene = nextId ? next.projects.scenes.find((s) => s.id === nextId) : undefined;
        tracker.switchTo(prev.projects.activeProjectId, wordsRef.current, nextScene ? nextScene.wordCount ?? 0 : null);
      }
      if (pageChanged && prev.ui.currentPage === 'editor') tracker.end(prev.projects.activeProjectId, wordsRef.current);
      if (pageChanged && next.ui.currentPage === 'editor' && next.projects.activeSceneId && !tracker.current) {
        tracker.start(wordsRef.current);
      }
      if (next.ui.editorSaveRequested && !prev.ui.editorSaveRequested) {
        void controller.flush();
        next.ui.clearEditorSaveRequest();
      }
    });
    return unsubscribe;
  }, [controller, tracker]);

  // Closing or reloading the window: save, end the session, ask to confirm while unsaved.
  useEffect(() => {
    const onBeforeUnload = (event: BeforeUnloadEvent) => {
      const s = store();
      tracker.end(s.projects.activeProjectId, wordsRef.current);
      if (!controller.hasPending() && !s.ui.editorDirty) return;
      void controller.flush();
      event.preventDefault();
    };
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => window.removeEventListener('beforeunload', onBeforeUnload);
  }, [controller, tracker]);

  // Leaving the page component (the frame unmounts it) writes what is pending.
  useEffect(
    () => () => {
      void controller.dispose();
      tracker.end(store().projects.activeProjectId, wordsRef.current);
    },
    [controller, tracker],
  );

  // The first session starts with the first scene shown on the editor page.
  useEffect(() => {
    if (activeSceneId && store().ui.currentPage === 'editor' && !tracker.current) {
      tracker.start(store().projects.scenes.find((s) => s.id === activeSceneId)?.wordCount ?? 0);
    }
  }, [activeSceneId, tracker]);

  // A document rebuilt elsewhere (restore, import, another window's seed) is bound again.
  useEffect(() => {
    const onRemote = (event: { docType: string; docId: string }) => {
      if (event.docType === 'scene' && event.docId === activeRef.current) setReload((n) => n + 1);
    };
    appEvents.on('crdt:remote-applied', onRemote);
    return () => appEvents.off('crdt:remote-applied', onRemote);
  }, []);

  // The loader: read the record; bind its CRDT document or put the record into the editor.
  useEffect(() => {
    figuresLater.flush();
    loadedRef.current = null;
    freshRecordRef.current = null;
    setLoadedSceneId(null);
    setRecord(null);
    resetLiveWords(null);
    if (codexMode) {
      // What was typed in the scene is written before the editor shows the entry.
      void controller.flush();
      setBinding(null);
      setWords(0);
      return;
    }
    if (!activeSceneId || !activeProjectId) {
      setBinding(null);
      setWords(0);
      setPlainText('');
      return;
    }
    let live = true;
    let opened: Binding | null = null;
    void dbGetScene(activeSceneId).then((found) => {
      if (!live) return;
      freshRecordRef.current = found;
      setRecord(found);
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
        setBinding(opened);
      }
    });
    return () => {
      live = false;
      opened?.stop();
    };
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
    setLoadedSceneId(sceneId);
    const text = pmNodePlainText(current.state.doc);
    const count = countWords(text);
    figuresLater.flush();
    wordsRef.current = count;
    baselineRef.current = { ...baselineRef.current, scene: count };
    setWords(count);
    setPlainText(text);
    resetLiveWords(sceneId, count);
    if (!controller.hasPending(sceneId)) setSaveStatus('saved');
    // A document newer than its record (text stored after the last save, a
    // collaborator's edits) refreshes the record, never the other way round.
    const projectId = store().projects.activeProjectId;
    // Only the bound document's own text is written: an editor that still shows
    // something else (the codex entry it held a moment ago) must not become the scene.
    const showsBoundDoc = !!binding && comparableDocText(current.state.doc.toJSON()) === sceneCrdtDocText(binding.doc);
    if (crdt && projectId && showsBoundDoc && normalizeSceneText(text) !== storedTextRef.current) {
      controller.changed({ projectId, sceneId, doc: current.state.doc, title: titleRef.current, crdtClock: boundClock() });
    }
  }

  onUpdateRef.current = (current, change) => {
    if (codexMode) {
      if (!isBoundToCrdt(current)) options.onCodexChange?.(current);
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
      setWords(count);
      setPlainText(pmNodePlainText(doc));
    });
    controller.changed({ projectId, sceneId, doc, title: titleRef.current, crdtClock: boundClock() });
  };

  /** The bound document's clock, which the saved record keeps; none on the plain path. */
  function boundClock(): string | undefined {
    return crdt && binding ? crdtClockOf(binding.doc) : undefined;
  }

  // Figures still waiting belong to the scene they were counted in: they land
  // before another scene loads, and when the page goes.
  useEffect(() => () => figuresLater.flush(), [figuresLater]);

  const saveTitle = useCallback(
    (sceneId: string, title: string) => {
      const projectId = store().projects.activeProjectId;
      if (!projectId) return;
      if (sceneId === loadedRef.current) titleRef.current = title;
      controller.retitle({ projectId, sceneId, title });
    },
    [controller],
  );

  const saveManually = useCallback(() => {
    const sceneId = loadedRef.current;
    const projectId = store().projects.activeProjectId;
    if (!editor || editor.isDestroyed || !sceneId || !projectId || sceneId !== activeRef.current) return null;
    if (crdt && !bound) return null;
    return controller.saveManually({ projectId, sceneId, doc: editor.state.doc, title: titleRef.current, crdtClock: crdt && binding ? crdtClockOf(binding.doc) : undefined }, manualWriter);
  }, [editor, crdt, bound, binding, controller, manualWriter]);

  const codexEditor = codexMode && editor && !editor.isDestroyed && !isBoundToCrdt(editor) ? editor : null;

  return { editor, crdt, record, loadedSceneId, words, plainText, saveStatus, saveNow, saveManually, codexEditor, saveTitle };
}

/** True for an editor drawn from a CRDT document: its content is that document. */
function isBoundToCrdt(editor: Editor): boolean {
  return !editor.isDestroyed && ySyncPluginKey.getState(editor.state) !== undefined;
}
