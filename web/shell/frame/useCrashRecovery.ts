import { useEffect, useState } from 'react';
import { readPersistenceJournal, type PersistenceJournal } from '../../data/persistence';
import logger from '../../platform/logger';

/** The journal of a save that failed in an earlier session, read once when the frame mounts. */
export function useCrashRecovery(): [PersistenceJournal | null, () => void] {
  const [journal, setJournal] = useState<PersistenceJournal | null>(null);
  useEffect(() => {
    const found = readPersistenceJournal();
    if (!found) return;
    if (found.status === 'failed') {
      logger.warn(`[persistence] Interrupted save detected (started ${found.startedAt})`, 'persistence');
      setJournal(found);
    } else {
      // "pending": a write was cut off, or another window is writing right now.
      logger.warn(`[persistence] Unfinished save found (started ${found.startedAt})`, 'persistence');
    }
  }, []);
  return [journal, () => setJournal(null)];
}
