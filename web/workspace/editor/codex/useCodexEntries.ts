// The editor's list of codex entries: read for the active project when the
// project changes or the writer comes back to the editor, and again whenever
// any entry changes. Leaving the editor draws nothing, and a re-read that
// finds the same entries keeps the list it had: the marks over the scene's
// text are worked out again only when the entries did change.
import { useCallback, useEffect, useState } from 'react';
import { appEvents } from '../../../data/events';
import { dbGetCodexEntries, type LocalCodexEntry } from '../../../data/functions';
import logger from '../../../platform/logger';
import { useAppStore } from '../../../shell/store';

/** The same entries, read twice: nothing to draw again. */
function sameEntries(a: readonly LocalCodexEntry[], b: readonly LocalCodexEntry[]): boolean {
  return a === b || (a.length === b.length && JSON.stringify(a) === JSON.stringify(b));
}

export function useCodexEntries() {
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const [entries, setEntries] = useState<LocalCodexEntry[]>([]);
  const [tick, setTick] = useState(0);

  useEffect(() => {
    const reread = () => setTick((n) => n + 1);
    appEvents.on('codex:created', reread);
    appEvents.on('codex:updated', reread);
    appEvents.on('codex:deleted', reread);
    // Coming back to the editor: entries may have been changed where no event reached this window.
    const leaveStore = useAppStore.subscribe((next, prev) => {
      if (next.ui.currentPage === 'editor' && prev.ui.currentPage !== 'editor') reread();
    });
    return () => {
      appEvents.off('codex:created', reread);
      appEvents.off('codex:updated', reread);
      appEvents.off('codex:deleted', reread);
      leaveStore();
    };
  }, []);

  useEffect(() => {
    if (!projectId) {
      setEntries([]);
      return;
    }
    let live = true;
    dbGetCodexEntries(projectId)
      .then((list) => live && setEntries((shown) => (sameEntries(shown, list) ? shown : list)))
      .catch((error) => logger.warn(`[editor] codex entries not read: ${String(error)}`, 'editor'));
    return () => {
      live = false;
    };
  }, [projectId, tick]);

  /** A new entry shows at once, before the event's re-read returns. */
  const addEntry = useCallback((entry: LocalCodexEntry) => {
    setEntries((list) => (list.some((e) => e.id === entry.id) ? list : [entry, ...list]));
  }, []);

  return { entries, addEntry };
}
