// The road of the active scene from storage into the editor and back: load
// and bind (`useSceneLoad`), autosave (`useSceneAutosave`), save on every way
// out (`useSceneExits`), and the writing sessions around it
// (`useWritingSessions`). This hook joins them around the one editor.
import type { Editor } from '@tiptap/core';
import { useCallback, useEffect, useMemo, useState, type RefObject } from 'react';
import { DelayedValue } from '../../../data/delayedSave';
import type { SceneRecord } from '../../../data/functions';
import { isCrdtSyncEnabled } from '../../../data/crdt';
import { useAppStore } from '../../../shell/store';
import { useSceneEditor, type EditorSaveStatus } from '../core';
import { useSceneRefs } from './sceneRefs';
import { boundClock, isBoundToCrdt, sceneEditHandler, useSceneAutosave } from './useSceneAutosave';
import { useSceneExits } from './useSceneExits';
import { useSceneLoad, type SceneBinding } from './useSceneLoad';
import { useWritingSessions } from './useWritingSessions';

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
  /** How long after the last change the scene is written (the phone writes sooner). */
  autosaveDelayMs?: number;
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
  const [binding, setBinding] = useState<SceneBinding | null>(null);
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

  const refs = useSceneRefs(activeSceneId);
  const figuresLater = useMemo(
    () => new DelayedValue<() => void>({ delayMs: FIGURES_DELAY_MS, maxWaitMs: FIGURES_MAX_WAIT_MS, write: (show) => show() }),
    [],
  );
  const { controller, saveNow, manualWriter } = useSceneAutosave({ crdt, refs, setSaveStatus, manualSaveLabel: options.manualSaveLabel, autosaveDelayMs: options.autosaveDelayMs });
  useSceneExits(controller, saveNow);
  useWritingSessions(activeSceneId, refs.wordsRef);
  useSceneLoad({
    crdt,
    codexMode,
    activeProjectId,
    activeSceneId,
    cloudProjectId,
    editor,
    bound,
    binding,
    record,
    refs,
    controller,
    figuresLater,
    view: { setBinding, setRecord, setLoadedSceneId, setWords, setPlainText, setSaveStatus },
  });

  onUpdateRef.current = sceneEditHandler({
    crdt,
    codexMode,
    editor,
    bound,
    binding,
    refs,
    controller,
    figuresLater,
    setWords,
    setPlainText,
    onCodexChange: options.onCodexChange,
  });

  // Figures still waiting belong to the scene they were counted in: they land
  // before another scene loads, and when the page goes.
  useEffect(() => () => figuresLater.flush(), [figuresLater]);

  const { loadedRef, titleRef, activeRef } = refs;
  const saveTitle = useCallback(
    (sceneId: string, title: string) => {
      const projectId = store().projects.activeProjectId;
      if (!projectId) return;
      if (sceneId === loadedRef.current) titleRef.current = title;
      controller.retitle({ projectId, sceneId, title });
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [controller],
  );

  const saveManually = useCallback(() => {
    const sceneId = loadedRef.current;
    const projectId = store().projects.activeProjectId;
    if (!editor || editor.isDestroyed || !sceneId || !projectId || sceneId !== activeRef.current) return null;
    if (crdt && !bound) return null;
    return controller.saveManually({ projectId, sceneId, doc: editor.state.doc, title: titleRef.current, crdtClock: boundClock(crdt, binding) }, manualWriter);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [editor, crdt, bound, binding, controller, manualWriter]);

  const codexEditor = codexMode && editor && !editor.isDestroyed && !isBoundToCrdt(editor) ? editor : null;

  return { editor, crdt, record, loadedSceneId, words, plainText, saveStatus, saveNow, saveManually, codexEditor, saveTitle };
}
