// A bare page around the persistence engine so browser tests and the benchmark
// can drive it like the data layer will: memory per domain, getters, receivers.
import {
  getPersistenceStatus,
  installFlushTriggers,
  listQuarantined,
  loadAllDomains,
  markDomainDirty,
  persistenceEngine,
  persistenceFlushSync,
  readPersistenceJournal,
  registerDomainGetter,
  registerDomainReceiver,
  scheduleFlush,
  subscribePersistenceStatus,
  type FlushResult,
  type PersistenceStatus,
} from '../../../data/persistence';

const statuses: PersistenceStatus[] = [];
subscribePersistenceStatus((s) => statuses.push(s));

let memory: Record<string, unknown> = {};
let lastFlush: FlushResult | null = null;
const adopted: string[] = [];

function boot(): void {
  memory = loadAllDomains();
  for (const { id } of persistenceEngine.registry.list()) {
    registerDomainGetter(id, () => memory[id]);
    registerDomainReceiver(id, (value) => {
      memory[id] = value;
      adopted.push(id);
    });
  }
}

// Timer-driven flushes report through the status; keep their result for the tests too.
const flushOriginal = persistenceEngine.flushDirtyDomains.bind(persistenceEngine);
persistenceEngine.flushDirtyDomains = async () => {
  lastFlush = await flushOriginal();
  return lastFlush;
};

boot();
installFlushTriggers(window);

const api = {
  memory: () => memory,
  edit(id: string, value: unknown) {
    memory[id] = value;
    markDomainDirty(id);
    scheduleFlush();
  },
  /** Marks a domain changed in place, as a data function does after mutating a record. */
  touch(id: string) {
    markDomainDirty(id);
    scheduleFlush();
  },
  flush: () => persistenceFlushSync(),
  /** Writes the dirty domains now, without the flush lock; answers the ms it took (benchmark). */
  timedFlushNow() {
    const started = performance.now();
    const outcome = persistenceEngine.flushNow();
    return { ms: performance.now() - started, ok: outcome.ok };
  },
  lastFlush: () => lastFlush,
  status: () => getPersistenceStatus(),
  statuses: () => statuses.slice(),
  journal: () => readPersistenceJournal(),
  dirty: () => persistenceEngine.getDirtyDomains(),
  quarantined: () => listQuarantined(),
  adopted: () => adopted.slice(),
  /** Reloads every domain from storage, timing it (benchmark). */
  timedLoad() {
    const started = performance.now();
    const values = loadAllDomains();
    const ms = performance.now() - started;
    memory = values;
    return ms;
  },
};

declare global {
  interface Window {
    qs: typeof api;
  }
}
window.qs = api;
document.getElementById('out')!.textContent = 'ready';
