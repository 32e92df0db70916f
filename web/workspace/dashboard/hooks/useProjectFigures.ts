import { useCallback, useEffect, useMemo, useState } from 'react';
import { appEvents, type AppEventName } from '@/data/events';
import type { LocalProject } from '@/data/functions/types';
import { dbGetAllChapters, dbGetAllScenes } from '../data';
import { deriveAllProjectFigures, progressPercent, type ProjectFigures } from '../model/projectFigures';

// Anything that changes a project's size: a saved scene (its word count), new
// or removed chapters and scenes, whole projects replaced by a restore.
const FIGURE_EVENTS: AppEventName[] = [
  'scene:saved', 'scene:created', 'scene:deleted', 'chapter:created',
  'project:created', 'project:deleted', 'crdt:remote-applied', 'persistence:domain-adopted',
];

/** Live words, chapters and progress of every listed project. */
export function useProjectFigures(projects: readonly LocalProject[], active: boolean): Map<string, ProjectFigures> {
  const [lists, setLists] = useState<{ chapters: Awaited<ReturnType<typeof dbGetAllChapters>>; scenes: Awaited<ReturnType<typeof dbGetAllScenes>> } | null>(null);

  const reload = useCallback(() => {
    let live = true;
    Promise.all([dbGetAllChapters(), dbGetAllScenes()])
      .then(([chapters, scenes]) => { if (live) setLists({ chapters, scenes }); })
      .catch(() => {});
    return () => { live = false; };
  }, []);

  useEffect(() => {
    if (!active) return;
    let cancel = reload();
    const onChange = () => { cancel(); cancel = reload(); };
    for (const name of FIGURE_EVENTS) appEvents.on(name, onChange);
    return () => {
      cancel();
      for (const name of FIGURE_EVENTS) appEvents.off(name, onChange);
    };
  }, [active, reload, projects]);

  return useMemo(() => {
    if (lists) return deriveAllProjectFigures(projects, lists.chapters, lists.scenes);
    // Until the lists arrive, show what the records hold rather than zeros.
    return new Map(projects.map((p) => {
      const words = Number(p.words) || 0;
      return [p.id, { words, chapters: Number(p.chapters) || 0, progress: progressPercent(words, p.goal, p.progress) }];
    }));
  }, [lists, projects]);
}
