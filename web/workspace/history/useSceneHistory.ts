// The editor page's scene history: the active scene's versions, taking one
// on request, restoring (after keeping the current text as a version),
// renaming and deleting.
import type { Editor } from '@tiptap/core';
import { useCallback, useEffect, useState } from 'react';
import { useAppStore } from '../../shell/store';
import { docWordCount } from '../editor/core/docWordCount';
import { loadSceneDocument } from '../editor/core/editorContent';
import { deleteVersion, listVersions, onVersionsChanged, pushVersion, renameVersion, versionDocument, type SceneVersion } from './versions';

export interface SceneHistoryOptions {
  editor: Editor | null;
  projectId: string | null;
  /** The scene shown in the editor (null while loading or in codex mode). */
  sceneId: string | null;
  crdt: boolean;
  /** Writes the editor's scene now; resolves true once stored. */
  saveNow: () => Promise<boolean>;
  t: (key: string) => string;
}

export interface SceneHistory {
  activeSnapshots: SceneVersion[];
  historyOpen: boolean;
  setHistoryOpen: (open: boolean) => void;
  handleSaveNamedSnapshot: () => Promise<void>;
  restoreSnapshot: (version: SceneVersion) => Promise<void>;
  deleteSnapshot: (id: string) => Promise<void>;
  renameSnapshot: (id: string, label: string) => Promise<void>;
}

const toast = (tone: 'success' | 'error', title: string) => useAppStore.getState().ui.pushToast({ tone, title });

export function useSceneHistory({ editor, projectId, sceneId, crdt, saveNow, t }: SceneHistoryOptions): SceneHistory {
  const [activeSnapshots, setActive] = useState<SceneVersion[]>([]);
  const [historyOpen, setHistoryOpen] = useState(false);
  const scope = projectId && sceneId ? { crdt, projectId, sceneId } : null;
  const scopeKey = scope ? `${crdt}:${projectId}:${sceneId}` : '';

  const reload = useCallback(() => {
    if (!scope) return setActive([]);
    void listVersions(scope).then(setActive);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [scopeKey]);

  useEffect(() => {
    reload();
    return onVersionsChanged((changed) => {
      if (changed === sceneId) reload();
    });
  }, [reload, sceneId]);

  const pushCurrent = useCallback(
    async (label?: string) => {
      if (!scope || !editor || editor.isDestroyed) return false;
      const doc = editor.state.doc;
      const ok = await pushVersion(scope, { contentJson: JSON.stringify(doc.toJSON()), wordCount: docWordCount(doc), label });
      if (!ok) toast('error', t('editor.versionNotSaved'));
      return ok;
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [scopeKey, editor, t],
  );

  const handleSaveNamedSnapshot = useCallback(async () => {
    const answer = window.prompt(t('editor.snapshotNamePrompt')) ?? '';
    await pushCurrent(answer.trim() || undefined);
  }, [pushCurrent, t]);

  const restoreSnapshot = useCallback(
    async (version: SceneVersion) => {
      const doc = versionDocument(version);
      if (!scope || !editor || editor.isDestroyed || !doc) return;
      // The text being replaced is kept first, so a restore can always be undone.
      if (!(await pushCurrent(t('editor.historyBeforeRestore')))) return;
      loadSceneDocument(editor, doc, { emitUpdate: true });
      useAppStore.getState().projects.updateScene(scope.sceneId, { wordCount: version.wordCount });
      setHistoryOpen(false);
      const stored = await saveNow();
      toast(stored ? 'success' : 'error', t(stored ? 'editor.sceneSaved' : 'editor.saveFailed'));
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [scopeKey, editor, pushCurrent, saveNow, t],
  );

  const deleteSnapshot = useCallback(
    async (id: string) => {
      if (scope) await deleteVersion(scope, id);
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [scopeKey],
  );

  const renameSnapshot = useCallback(
    async (id: string, label: string) => {
      if (scope) await renameVersion(scope, id, label);
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [scopeKey],
  );

  return { activeSnapshots, historyOpen, setHistoryOpen, handleSaveNamedSnapshot, restoreSnapshot, deleteSnapshot, renameSnapshot };
}
