// The project's scene filters, read when the project changes and written
// back on every change.
import { useCallback, useState } from 'react';
import { readFilters, writeFilters, type SceneFilter } from '../model/filters';

export function useFilters(projectId: string | null): [SceneFilter[], (next: SceneFilter[]) => void] {
  const [filters, setFilters] = useState<SceneFilter[]>(() => (projectId ? readFilters(localStorage, projectId) : []));
  const [loadedFor, setLoadedFor] = useState(projectId);
  if (loadedFor !== projectId) {
    setLoadedFor(projectId);
    setFilters(projectId ? readFilters(localStorage, projectId) : []);
  }
  const change = useCallback(
    (next: SceneFilter[]) => {
      setFilters(next);
      if (projectId) writeFilters(localStorage, projectId, next);
    },
    [projectId],
  );
  return [filters, change];
}
