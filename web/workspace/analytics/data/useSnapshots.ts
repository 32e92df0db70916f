// The style snapshots of the project, the newest of every project, and the
// capture and delete actions.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  dbDeleteFingerprintSnapshot,
  dbGetFingerprintSnapshots,
  dbGetLatestSnapshotPerProject,
  dbPruneFingerprintSnapshots,
  dbSaveFingerprintSnapshot,
} from '@/data/functions';
import type { FingerprintSnapshot } from '@/data/functions/types';
import { logger } from '@/platform/logger';
import { snapshotFields, type FingerprintMetrics } from '../model/fingerprint';
import type { TopPhrase } from '../model/repetition';

export type CaptureState = 'idle' | 'saving' | 'saved';

/** How long "Saved ✓" stays on the button. */
export const SAVED_NOTICE_MS = 2000;

export interface Snapshots {
  list: FingerprintSnapshot[];
  latestPerProject: Record<string, FingerprintSnapshot | null>;
  capture: CaptureState;
  /** Resolves false when the snapshot could not be stored. */
  captureSnapshot(metrics: FingerprintMetrics, phrases: readonly TopPhrase[]): Promise<boolean>;
  deleteSnapshot(id: number): Promise<boolean>;
}

export function useSnapshots(projectId: string | null, projectIds: readonly string[]): Snapshots {
  const [list, setList] = useState<FingerprintSnapshot[]>([]);
  const [latestPerProject, setLatest] = useState<Record<string, FingerprintSnapshot | null>>({});
  const [capture, setCapture] = useState<CaptureState>('idle');
  const idsKey = projectIds.join('\n');
  const ids = useRef(projectIds);
  ids.current = projectIds;
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const shownProject = useRef(projectId);
  shownProject.current = projectId;

  // A list that arrives after the writer moved to another project is dropped.
  const loadList = useCallback(async (id: string | null) => {
    const next = id ? await dbGetFingerprintSnapshots(id) : [];
    if (shownProject.current === id) setList(next);
  }, []);
  const loadLatest = useCallback(async () => setLatest(await dbGetLatestSnapshotPerProject([...ids.current])), []);

  useEffect(() => {
    setList([]);
    setCapture('idle');
    void loadList(projectId);
  }, [projectId, loadList]);
  useEffect(() => {
    void loadLatest();
  }, [idsKey, loadLatest]);
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);

  const captureSnapshot = useCallback(
    async (metrics: FingerprintMetrics, phrases: readonly TopPhrase[]) => {
      if (!projectId || phrases.length === 0) return false;
      setCapture('saving');
      try {
        await dbSaveFingerprintSnapshot(snapshotFields(projectId, metrics, phrases, new Date()));
        await dbPruneFingerprintSnapshots(projectId);
        await Promise.all([loadList(projectId), loadLatest()]);
      } catch (error) {
        logger.warn('[analytics] a snapshot was not stored', 'analytics', { error: String(error) });
        setCapture('idle');
        return false;
      }
      setCapture('saved');
      if (timer.current) clearTimeout(timer.current);
      timer.current = setTimeout(() => setCapture('idle'), SAVED_NOTICE_MS);
      return true;
    },
    [projectId, loadList, loadLatest],
  );

  const deleteSnapshot = useCallback(
    async (id: number) => {
      try {
        await dbDeleteFingerprintSnapshot(id);
        await Promise.all([loadList(projectId), loadLatest()]);
        return true;
      } catch (error) {
        logger.warn('[analytics] a snapshot was not deleted', 'analytics', { error: String(error) });
        return false;
      }
    },
    [projectId, loadList, loadLatest],
  );

  return { list, latestPerProject, capture, captureSnapshot, deleteSnapshot };
}
