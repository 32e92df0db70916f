// Runs the data layer over a fresh persistence engine and the test's own
// local storage, as a new window would start.
import { appEvents } from '../events';
import { queryCache } from '../queryCache';
import { AutoBackup, PersistenceEngine } from '../persistence';
import { replaceState, emptyDataState, useDataEngine } from './context';
import { checkForEarlierData, resetDataLayerStartForTests, restartDataLayerForTests, startDataLayer, type EarlierDataProbe } from './startup';

function freshEngine(): PersistenceEngine {
  const engine = new PersistenceEngine({
    storage: () => localStorage,
    backup: new AutoBackup({ canWrite: () => 'no-shell', fs: {} as never, storage: () => localStorage }),
  });
  useDataEngine(engine);
  replaceState(emptyDataState());
  queryCache.clear();
  return engine;
}

export function startFreshWindow(): PersistenceEngine {
  const engine = freshEngine();
  restartDataLayerForTests();
  return engine;
}

/** A window whose start first asks the profile for earlier data, as the bootstrap does. */
export async function startFreshWindowAsking(probe: EarlierDataProbe): Promise<PersistenceEngine> {
  const engine = freshEngine();
  resetDataLayerStartForTests();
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
