// The editor's list of codex entries: read for the active project when the
// project or the page changes, and again whenever any entry changes.
import { useCallback, useEffect, useState } from 'react';
import { appEvents } from '../../../data/events';
import { dbGetCodexEntries, type LocalCodexEntry } from '../../../data/functions';
import logger from '../../../platform/logger';
import { useAppStore } from '../../../shell/store';

export function useCodexEntries() {
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const page = useAppStore((s) => s.ui.currentPage);
  const [entries, setEntries] = useState<LocalCodexEntry[]>([]);
  const [tick, setTick] = useState(0);

  useEffect(() => {
    const reread = () => setTick((n) => n + 1);
    appEvents.on('codex:created', reread);
    appEvents.on('codex:updated', reread);
    appEvents.on('codex:deleted', reread);
    return () => {
      appEvents.off('codex:created', reread);
      appEvents.off('codex:updated', reread);
      appEvents.off('codex:deleted', reread);
    };
  }, []);

  useEffect(() => {
    if (!projectId) {
      setEntries([]);
      return;
    }
    let live = true;
    dbGetCodexEntries(projectId)
      .then((list) => live && setEntries(list))
      .catch((error) => logger.warn(`[editor] codex entries not read: ${String(error)}`, 'editor'));
    return () => {
      live = false;
    };
  }, [projectId, page, tick]);

  /** A new entry shows at once, before the event's re-read returns. */
  const addEntry = useCallback((entry: LocalCodexEntry) => {
    setEntries((list) => (list.some((e) => e.id === entry.id) ? list : [entry, ...list]));
  }, []);

  return { entries, addEntry };
}
