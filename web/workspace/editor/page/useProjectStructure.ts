// The structure of the active project (chapters, acts, scenes in order), read
// into the store whenever another project becomes active.
import { useEffect } from 'react';
import { dbGetActs, dbGetChapters, dbGetScenesByProject } from '../../../data/functions';
import logger from '../../../platform/logger';
import { useAppStore } from '../../../shell/store';

export function useProjectStructure(projectId: string | null): void {
  useEffect(() => {
    if (!projectId) return;
    let live = true;
    void (async () => {
      const [chapterList, actList] = await Promise.all([dbGetChapters(projectId), dbGetActs(projectId)]);
      if (!live) return;
      const { projects } = useAppStore.getState();
      projects.setChapters(chapterList);
      projects.setActs(actList);
      const sceneList = await dbGetScenesByProject(projectId);
      if (!live) return;
      projects.setScenes([...sceneList].sort((a, b) => (a.order ?? 0) - (b.order ?? 0)));
    })().catch((error) => logger.error(`[editor] structure load failed: ${String(error)}`, 'editor'));
    return () => {
      live = false;
    };
  }, [projectId]);
}
