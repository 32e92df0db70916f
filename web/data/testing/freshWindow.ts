// Runs the data layer over a fresh persistence engine and the test's own
// local storage, as a new window would start. Tests only: nothing the
// program builds imports this folder.
import { appEvents } from '../events';
import { queryCache } from '../queryCache';
import { AutoBackup, PersistenceEngine } from '../persistence';
import { forgetWindowState } from '../../platform/windowState';
import { replaceState, emptyDataState, setDataEngine } from '../functions/context';
import { checkForEarlierData, dataLayerStart, type EarlierDataProbe } from '../functions/firstRun';
import { startDataLayer } from '../functions/startup';

function freshEngine(): PersistenceEngine {
  const engine = new PersistenceEngine({
    storage: () => localStorage,
    backup: new AutoBackup({ canWrite: () => 'no-shell', fs: {} as never, storage: () => localStorage }),
  });
  setDataEngine(engine);
  // A new window: whatever an earlier one held does not hold here.
  forgetWindowState('restore gate');
  replaceState(emptyDataState());
  queryCache.clear();
  // The layer starts afresh over the new engine and storage.
  dataLayerStart.started = false;
  dataLayerStart.earlierData = null;
  return engine;
}

export function startFreshWindow(): PersistenceEngine {
  const engine = freshEngine();
  startDataLayer();
  return engine;
}

/** A window whose start first asks the profile for earlier data, as the bootstrap does. */
export async function startFreshWindowAsking(probe: EarlierDataProbe): Promise<PersistenceEngine> {
  const engine = freshEngine();
  await checkForEarlierData(probe);
  startDataLayer();
  return engine;
}

/** What one call changed: dirty domains, invalidated patterns, emitted events. */
export async function traceChanges(engine: PersistenceEngine, run: () => unknown) {
  engine.flushNow();
  const patterns: string[] = [];
  const events: string[] = [];
  const invalidate = vi.spyOn(queryCache, 'invalidateByPattern').mockImplementation((p: string) => void patterns.push(p));
  const onAny = (type: unknown) => void events.push(String(type));
  appEvents.on('*', onAny);
  try {
    await run();
  } finally {
    invalidate.mockRestore();
    appEvents.off('*', onAny);
  }
  return { dirty: engine.getDirtyDomains().sort(), patterns: [...new Set(patterns)].sort(), events };
}
