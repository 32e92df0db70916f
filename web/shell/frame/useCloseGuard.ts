// Holds the main window's close until the dirty domains are written.
import { useCallback, useEffect, useState } from 'react';
import { persistenceFlushSync } from '../../data/persistence';
import { saveEverythingNow } from './saveEverything';
import logger from '../../platform/logger';
import { destroyWindow, keepWindowOpen, onCloseRequested } from '../../platform/windowClose';
import { closeAfterFlush } from './closeGuard';

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));


export function useCloseGuard() {
  const [failure, setFailure] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  const attemptClose = useCallback(async () => {
    setBusy(true);
    try {
      const outcome = await closeAfterFlush({ flush: saveEverythingNow, destroy: destroyWindow, keepOpen: keepWindowOpen, sleep });
      if (outcome.kind === 'held') {
        logger.error('Window kept open: the final save failed', 'App', { msg: outcome.error });
        setFailure(outcome.error);
      }
    } finally {
      setBusy(false);
    }
  }, []);

  useEffect(() => {
    let live = true;
    let stop = () => {};
    onCloseRequested(() => void attemptClose()).then(
      (remove) => (live ? (stop = remove) : remove()),
      () => {
        // Without the native hold the window closes as usual, without this flush.
      },
    );
    const onBeforeUnload = () => void persistenceFlushSync();
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => {
      live = false;
      stop();
      window.removeEventListener('beforeunload', onBeforeUnload);
    };
  }, [attemptClose]);

  return {
    failure,
    busy,
    retry: attemptClose,
    closeAnyway: () => void destroyWindow().catch(() => {}),
    keepWorking: () => setFailure(null),
  };
}
