// The title field of the editor: the loaded scene's title, or the codex
// entry's name in codex mode. A scene's new title renames it in the store at
// once and goes out on the scene's save road.
import { useEffect, useState } from 'react';
import type { SceneRecord } from '../../../data/functions';
import { useAppStore } from '../../../shell/store';
import type { CodexMode } from '../codex/useCodexMode';
import type { SceneLifecycle } from './useSceneLifecycle';

export interface SceneTitleOptions {
  activeSceneId: string | null;
  /** The active scene's title as the store has it, shown until its record is read. */
  storeTitle: string | undefined;
  record: SceneRecord | null;
  canEdit: boolean;
  codex: CodexMode;
  saveTitle: SceneLifecycle['saveTitle'];
}

export function useSceneTitle({ activeSceneId, storeTitle, record, canEdit, codex, saveTitle }: SceneTitleOptions) {
  const [title, setTitle] = useState('');
  const codexMode = codex.entryId !== null;

  useEffect(() => {
    setTitle(record && record.id === activeSceneId ? record.title : activeSceneId ? (storeTitle ?? '') : '—');
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [record, activeSceneId]);

  const changeTitle = (next: string) => {
    if (codexMode) {
      codex.rename(next);
      return;
    }
    if (!canEdit || !activeSceneId) return;
    setTitle(next);
    useAppStore.getState().projects.updateScene(activeSceneId, { title: next });
    saveTitle(activeSceneId, next);
  };

  return { title: codexMode ? codex.name : title, changeTitle };
}
