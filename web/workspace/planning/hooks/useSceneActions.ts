// Scene changes the views make: the store at once, then the stored record.
import { useCallback, useMemo } from 'react';
import type { LocalScene } from '@/data/functions/types';
import { useAppStore } from '@/shell/store';
import { dbUpdateScene } from '../data/planningData';
import { useWriteGuard } from './useWriteGuard';

export interface SceneActions {
  update(id: string, fields: Partial<LocalScene>): Promise<void>;
  openInEditor(id: string): void;
}

export function useSceneActions(): SceneActions {
  const guard = useWriteGuard();
  const update = useCallback(
    async (id: string, fields: Partial<LocalScene>) => {
      useAppStore.getState().projects.updateScene(id, fields);
      await guard(dbUpdateScene(id, fields));
    },
    [guard],
  );
  const openInEditor = useCallback((id: string) => {
    const { projects, ui } = useAppStore.getState();
    projects.setActiveScene(id);
    ui.setPage('editor');
  }, []);
  return useMemo(() => ({ update, openInEditor }), [update, openInEditor]);
}
