// The page's list: the active project's entries (merged with the codex
// document while CRDT sync is on), their linked scenes and the stored order;
// and the project's custom types. Read when the project changes, when the
// page is shown again (another page may have changed entries meanwhile) and,
// through the document, after every change from elsewhere.
import { useCallback, useEffect, useRef, useState } from 'react';
import { resolveCloudProjectId } from '../../../account';
import { isCrdtSyncEnabled } from '../../../data/crdt/switch';
import {
  dbGetCodexCustomTypes,
  dbGetCodexEntries,
  dbGetScenesByProject,
  type LocalCodexCustomType,
  type LocalCodexEntry,
} from '../../../data/functions';
import logger from '../../../platform/logger';
import { useAppStore } from '../../../shell/store';
import { mergeCodexFromDoc, observeCodexDoc } from '../../../account/crdtDocs';
import { applyOrder, readStoredOrder } from '../model/entryOrder';
import { withLinkedScenes } from '../model/linkedScenes';

async function readEntries(projectId: string): Promise<LocalCodexEntry[]> {
  const local = await dbGetCodexEntries(projectId);
  const entries = isCrdtSyncEnabled() ? mergeCodexFromDoc(projectId, local) : local;
  return withLinkedScenes(entries, await dbGetScenesByProject(projectId));
}

export interface CodexList {
  entries: LocalCodexEntry[];
  /** The list as shown now, for code that runs outside a render. */
  entriesRef: { readonly current: LocalCodexEntry[] };
  setEntries: (next: (list: LocalCodexEntry[]) => LocalCodexEntry[]) => void;
  customTypes: LocalCodexCustomType[];
  setCustomTypes: (next: (list: LocalCodexCustomType[]) => LocalCodexCustomType[]) => void;
  loaded: boolean;
}

export function useCodexList(
  projectId: string | null,
  shown: boolean,
  entriesRef: { current: LocalCodexEntry[] },
  beforeReload: () => Promise<unknown>,
): CodexList {
  const [entries, setEntriesState] = useState<LocalCodexEntry[]>(entriesRef.current);
  const [customTypes, setCustomTypes] = useState<LocalCodexCustomType[]>([]);
  const [loaded, setLoaded] = useState(false);
  const cloudProjectId = useAppStore((s) => (projectId ? s.sync.projectSyncStates[projectId]?.cloudProjectId || null : null));
  const beforeReloadRef = useRef(beforeReload);
  beforeReloadRef.current = beforeReload;

  const setEntries = useCallback((next: (list: LocalCodexEntry[]) => LocalCodexEntry[]) => {
    entriesRef.current = next(entriesRef.current);
    setEntriesState(entriesRef.current);
  }, [entriesRef]);

  useEffect(() => {
    // The old project's unstored edits are taken from the list before it empties.
    void beforeReloadRef.current();
    setEntries(() => []);
    setCustomTypes([]);
    setLoaded(false);
  }, [projectId, setEntries]);

  useEffect(() => {
    if (!projectId || !shown) return;
    let live = true;
    void (async () => {
      // Edits still waiting are stored first, so the reading carries them.
      await beforeReloadRef.current();
      try {
        const list = applyOrder(await readEntries(projectId), readStoredOrder(projectId));
        if (live) setEntries(() => list);
      } catch (error) {
        logger.error('Error loading codex entries with links', 'Codex', { error });
        if (live) setEntries(() => []);
      }
      const types = await dbGetCodexCustomTypes(projectId).catch(() => []);
      if (live) {
        setCustomTypes(types);
        setLoaded(true);
      }
    })();
    return () => {
      live = false;
    };
  }, [projectId, shown, setEntries]);

  useEffect(() => {
    if (!projectId || !isCrdtSyncEnabled()) return;
    let live = true;
    const refresh = () => {
      readEntries(projectId).then(
        (list) => live && setEntries(() => list),
        (error: unknown) => logger.warn('Codex CRDT remote refresh failed', 'Codex', { error }),
      );
    };
    const stop = observeCodexDoc(projectId, cloudProjectId ?? resolveCloudProjectId(projectId), refresh);
    return () => {
      live = false;
      stop();
    };
  }, [projectId, cloudProjectId, setEntries]);

  return { entries, entriesRef, setEntries, customTypes, setCustomTypes, loaded };
}
