import type { Editor } from '@tiptap/core';
import { useCallback, useEffect, useRef } from 'react';
import type { CodexEntryLike } from '../extensions/codexCandidates';

/**
 * Keeps the codex name highlights in step with the entries: applied now and
 * when the entries change, and re-applied after a change when the editor has
 * lost its candidates (a recreated editor) while entries exist.
 */
export function useCodexMarks(editor: Editor | null, entries: readonly CodexEntryLike[]) {
  const entriesRef = useRef(entries);
  entriesRef.current = entries;

  const applyCodexMarks = useCallback(
    (override?: readonly CodexEntryLike[]) => {
      if (!editor || editor.isDestroyed) return;
      const list = override ?? entriesRef.current;
      if (list.length) editor.commands.setCodexHighlights(list);
    },
    [editor],
  );

  useEffect(() => applyCodexMarks(), [applyCodexMarks, entries]);

  useEffect(() => {
    if (!editor) return;
    const onUpdate = () => {
      if (editor.isDestroyed || !entriesRef.current.length) return;
      if (!editor.storage.codexNameHighlight?.candidates.length) applyCodexMarks();
    };
    editor.on('update', onUpdate);
    return () => {
      editor.off('update', onUpdate);
    };
  }, [editor, applyCodexMarks]);

  return { applyCodexMarks };
}
