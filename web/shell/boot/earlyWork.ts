// The first steps of the bootstrap mostly wait on the native core, and at
// start-up its answers queue behind the page's first render. So the main
// window asks for them from the entry, before the frame's chunk has arrived,
// and the steps wait on these answers instead of asking again; each step
// still runs in its turn and reports its own timing.
import type { AppSettings } from '../settings';

export interface EarlyWorkSources {
  initDb(): Promise<unknown>;
  loadAppSettings(): Promise<Partial<AppSettings>>;
  /**
   * The questions asked before a first run is seeded (whether the profile
   * held data elsewhere), when the local store looks empty: asked after the
   * database's start, as the bootstrap would.
   */
  nativeProjectCount?(): Promise<number>;
  backupsPresent?(): Promise<boolean>;
}

type EarlyWork = { [K in keyof EarlyWorkSources]-?: ReturnType<NonNullable<EarlyWorkSources[K]>> };

let pending: Partial<EarlyWork> = {};

function started<T>(work: () => Promise<T>): Promise<T> {
  let promise: Promise<T>;
  try {
    promise = work();
  } catch (error) {
    promise = Promise.reject(error);
  }
  // The step that takes it handles a failure; until then it is not unhandled.
  promise.catch(() => {});
  return promise;
}

/** Starts the work once; a second call while it is untaken changes nothing. */
export function startEarlyWork(sources: EarlyWorkSources): void {
  const initDb = (pending.initDb ??= started(() => sources.initDb()));
  pending.loadAppSettings ??= started(() => sources.loadAppSettings());
  const { nativeProjectCount, backupsPresent } = sources;
  // Whatever the database's start answered, as the bootstrap asks after it.
  const afterInit = initDb.then(() => undefined, () => undefined);
  if (nativeProjectCount) pending.nativeProjectCount ??= started(() => afterInit.then(nativeProjectCount));
  if (backupsPresent) pending.backupsPresent ??= started(() => afterInit.then(backupsPresent));
}

/**
 * The started work of that name, handed out once: a retried bootstrap, or a
 * window where nothing was started early, does the work afresh.
 */
export function takeEarlyWork<K extends keyof EarlyWork>(name: K): EarlyWork[K] | undefined {
  const promise = pending[name];
  delete pending[name];
  return promise;
}

/** For tests: forgets whatever was started. */
export function resetEarlyWork(): void {
  pending = {};
}
