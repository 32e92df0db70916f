// The active project's chapters, acts and scenes in the store, read again
// whenever the active project changes (the desktop editor does the same).
import { useEffect } from 'react';
import { dbGetActs, dbGetChapters, dbGetScenesByProject } from '../../data/functions';
import logger from '../../platform/logger';
import { useAppStore } from '../../shell/store';

export function useProjectStructure(): void {
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  useEffect(() => {
    if (!projectId) return;
    let live = true;
    void (async () => {
      const [chapters, acts, scenes] = await Promise.all([dbGetChapters(projectId), dbGetActs(projectId), dbGetScenesByProject(projectId)]);
      if (!live) return;
      const { projects } = useAppStore.getState();
      projects.setChapters(chapters);
      projects.setActs(acts);
      projects.setScenes([...scenes].sort((a, b) => (a.order ?? 0) - (b.order ?? 0)));
    })().catch((error) => logger.error(`[mobile] structure load failed: ${String(error)}`, 'mobile'));
    return () => {
      live = false;
    };
  }, [projectId]);
}
