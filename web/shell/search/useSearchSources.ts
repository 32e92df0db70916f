// The records the overlay searches, loaded when it opens for the active project.
import { useEffect, useState } from 'react';
import { dbGetCanvas, dbGetChapters, dbGetCodexEntries } from '../../data/functions';
import type { LocalCanvasNode, LocalChapter, LocalCodexEntry } from '../../data/functions/types';
import logger from '../../platform/logger';

export interface LoadedSources {
  chapters: LocalChapter[] | null;
  codex: LocalCodexEntry[];
  canvasNodes: LocalCanvasNode[];
}

const EMPTY: LoadedSources = { chapters: null, codex: [], canvasNodes: [] };

export function useSearchSources(open: boolean, projectId: string | null): LoadedSources {
  const [sources, setSources] = useState<LoadedSources>(EMPTY);
  useEffect(() => {
    if (!open || !projectId) {
      setSources(EMPTY);
      return;
    }
    let live = true;
    const settle = <T,>(promise: Promise<T>, fallback: T) =>
      promise.catch((error: unknown) => {
        logger.warn('Global search could not load records', 'GlobalSearch', { error: String(error) });
        return fallback;
      });
    void Promise.all([
      settle(dbGetChapters(projectId), null),
      settle(dbGetCodexEntries(projectId), []),
      settle(dbGetCanvas(projectId).then((view) => view.nodes), []),
    ]).then(([chapters, codex, canvasNodes]) => {
      if (live) setSources({ chapters, codex, canvasNodes });
    });
    return () => {
      live = false;
    };
  }, [open, projectId]);
  return sources;
}
