// Codex mode of the editor page: the project's entries and their marks in the
// text, the entry open in the editor, a new entry drafted from the selection,
// and the routes that open or close an entry.
import { useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';
import logger from '../../../platform/logger';
import { useAppStore } from '../../../shell/store';
import { useCodexMarks, type CodexDraft } from '../core';
import { addSelectionToCodex } from '../codex/addToCodex';
import { useCodexEntries } from '../codex/useCodexEntries';
import { useCodexMode, type CodexMode } from '../codex/useCodexMode';
import type { SceneLifecycle } from './useSceneLifecycle';

export interface EditorCodexOptions {
  entryId: string | null;
  setEntryId: (id: string | null) => void;
  /** Kept pointing at the codex mode, for handlers the scene's road calls. */
  codexRef: { current: CodexMode | null };
  sceneLifecycle: SceneLifecycle;
  projectId: string | null;
  activeSceneId: string | null;
  canEdit: boolean;
  /** Runs after the marks were drawn again over an entry's text. */
  onHighlightsApplied: () => void;
  t: (key: string) => string;
}

export function useEditorCodex(options: EditorCodexOptions) {
  const { entryId, setEntryId, codexRef, sceneLifecycle, projectId, activeSceneId, canEdit, onHighlightsApplied, t } = options;
  const { editor } = sceneLifecycle;
  const { entries, addEntry } = useCodexEntries();
  const { applyCodexMarks } = useCodexMarks(editor, entries);
  const [draft, setDraft] = useState<CodexDraft | null>(null);
  const codex = useCodexMode({
    entryId,
    setEntryId,
    entries,
    editor: sceneLifecycle.codexEditor,
    canEdit,
    saveScene: sceneLifecycle.saveNow,
    applyHighlights: () => {
      applyCodexMarks();
      // A codex entry keeps its text plain: its comments are found again by their quotes.
      onHighlightsApplied();
    },
  });
  codexRef.current = codex;

  // Any change of the active scene, by any route, brings the editor back to it.
  const shownSceneRef = useRef(activeSceneId);
  useEffect(() => {
    if (shownSceneRef.current !== activeSceneId) codex.close();
    shownSceneRef.current = activeSceneId;
  }, [activeSceneId, codex.close]);

  // An entry another page asked to open, once the editor knows it.
  const pendingEntryId = useAppStore((s) => s.ui.pendingCodexEntryId);
  useEffect(() => {
    if (!pendingEntryId || !entries.some((e) => e.id === pendingEntryId)) return;
    useAppStore.getState().ui.setPendingCodexEntryId(null);
    codex.open(pendingEntryId);
  }, [pendingEntryId, entries, codex.open]);

  /** Clicking any element with `data-codex` in the text opens that entry. */
  const openMarkUnder = (event: ReactMouseEvent<HTMLElement>) => {
    const target = event.target instanceof Element ? event.target.closest('[data-codex]') : null;
    const id = target?.getAttribute('data-codex');
    if (id && entries.some((e) => e.id === id)) codex.open(id);
  };

  const saveDraft = async (next: CodexDraft) => {
    if (!projectId || !canEdit) return;
    try {
      const entry = await addSelectionToCodex(projectId, editor, next);
      addEntry(entry);
      applyCodexMarks([entry, ...entries]);
      setDraft(null);
    } catch (error) {
      logger.error(`[editor] codex entry not created: ${String(error)}`, 'editor');
      useAppStore.getState().ui.pushToast({ tone: 'error', title: t('common.error') });
    }
  };

  return { codex, entries, draft, setDraft, saveDraft, openMarkUnder };
}
