// Codex mode of the editor page: one codex entry's description open in the
// editor in place of the scene. The page holds which entry is open; this
// hook loads it into the (unbound) editor and writes the writer's edits.
import type { Editor } from '@tiptap/core';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { dbUpdateCodexEntry, type LocalCodexEntry } from '../../../data/functions';
import logger from '../../../platform/logger';
import { openSceneDocument, type EditorSaveStatus } from '../core';
import { CodexEntrySaver } from './codexSaver';
import { codexDescriptionDocument, codexDescriptionOf } from './codexText';

export interface CodexModeOptions {
  entryId: string | null;
  setEntryId: (id: string | null) => void;
  entries: readonly LocalCodexEntry[];
  /** The editor once it is free of the scene's document (null until then). */
  editor: Editor | null;
  canEdit: boolean;
  /** Writes the scene's pending text; runs before an entry replaces it. */
  saveScene: () => Promise<boolean>;
  applyHighlights: () => void;
  update?: typeof dbUpdateCodexEntry;
}

export function useCodexMode(options: CodexModeOptions) {
  const { entryId, setEntryId, entries, editor, canEdit } = options;
  const [status, setStatus] = useState<EditorSaveStatus>('saved');
  const [name, setName] = useState('');
  const latest = useRef(options);
  latest.current = options;
  const loadedFor = useRef<{ entryId: string; editor: Editor } | null>(null);

  const saver = useMemo(
    () =>
      new CodexEntrySaver(
        (id, fields) => (latest.current.update ?? dbUpdateCodexEntry)(id, fields),
        (next, id) => {
          if (id === latest.current.entryId) setStatus(next);
          if (next === 'error') logger.error(`[editor] codex entry ${id} not saved`, 'editor');
        },
        () => latest.current.applyHighlights(),
      ),
    [],
  );

  useEffect(() => () => void saver.flush(), [saver]);

  const entry = entries.find((e) => e.id === entryId) ?? null;

  /** Opens an entry: the scene's pending text is written first. */
  const open = useCallback(
    (id: string) => {
      if (id === latest.current.entryId) return;
      void latest.current.saveScene();
      void saver.flush();
      const found = latest.current.entries.find((e) => e.id === id);
      setName(found?.name ?? '');
      setStatus('saved');
      setEntryId(id);
    },
    [saver, setEntryId],
  );

  /** Back to the scene: the entry's pending edits are written first. */
  const close = useCallback(() => {
    if (!latest.current.entryId) return;
    void saver.flush();
    loadedFor.current = null;
    setEntryId(null);
  }, [saver, setEntryId]);

  // The entry's description goes into the editor once, without a change event.
  useEffect(() => {
    if (!entryId || !editor || !entry) return;
    const loaded = loadedFor.current;
    if (loaded && loaded.entryId === entryId && loaded.editor === editor) return;
    loadedFor.current = { entryId, editor };
    openSceneDocument(editor, codexDescriptionDocument(entry.description));
    setName(entry.name);
    setStatus('saved');
    latest.current.applyHighlights();
  }, [entryId, editor, entry]);

  const changed = useCallback(
    (current: Editor) => {
      const id = latest.current.entryId;
      const loaded = loadedFor.current;
      if (!id || !latest.current.canEdit || !loaded || loaded.entryId !== id || loaded.editor !== current) return;
      saver.descriptionChanged(id, codexDescriptionOf(current));
    },
    [saver],
  );

  const rename = useCallback(
    (next: string) => {
      const id = latest.current.entryId;
      if (!id || !latest.current.canEdit) return;
      setName(next);
      saver.renamed(id, next);
    },
    [saver],
  );

  const saveNow = useCallback(() => saver.flush(), [saver]);

  return { entryId, entry, name, status: entryId ? status : 'saved', open, close, changed, rename, saveNow, canEdit };
}

export type CodexMode = ReturnType<typeof useCodexMode>;
