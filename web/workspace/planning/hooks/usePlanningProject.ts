// Loads what the page shows of the active project into the store: chapters
// and acts together, then the scenes by their order; and the codex names the point-of-view
// choices and the codex filters offer.
import { useEffect, useState } from 'react';
import { useAppStore } from '@/shell/store';
import { dbGetActs, dbGetChapters, dbGetCodexEntries, dbGetScenesByProject } from '../data/planningData';
import { emptyCodexNames, groupCodexNames, type CodexNames } from '../model/filters';

export function usePlanningProject(projectId: string | null): CodexNames {
  const [codexNames, setCodexNames] = useState<CodexNames>(emptyCodexNames);
  useEffect(() => {
    const { projects } = useAppStore.getState();
    if (!projectId) {
      projects.setChapters([]);
      projects.setActs([]);
      projects.setScenes([]);
      setCodexNames(emptyCodexNames());
      return;
    }
    let live = true;
    void (async () => {
      const [chapters, acts] = await Promise.all([dbGetChapters(projectId), dbGetActs(projectId)]);
      if (!live) return;
      projects.setChapters(chapters);
      projects.setActs(acts);
      const scenes = await dbGetScenesByProject(projectId);
      // In the order the writer gave them, as the editor lists them too.
      if (live) projects.setScenes([...scenes].sort((a, b) => (a.order ?? 0) - (b.order ?? 0)));
    })();
    void dbGetCodexEntries(projectId).then((entries) => {
      if (live) setCodexNames(groupCodexNames(entries));
    });
    return () => {
      live = false;
    };
  }, [projectId]);
  return codexNames;
}
