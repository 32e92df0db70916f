// The lock every window of the origin flushes under, and how long a flush
// waits for it.
import logger from '../../platform/logger';
import { isDesktop } from '../../platform/native';
import { CONTEXT } from './engineState';

/** What the engine needs of the Web Locks API (`navigator.locks`). */
export interface FlushLocks {
  request<T>(name: string, options: { signal?: AbortSignal }, run: () => T | Promise<T>): Promise<T>;
}

/** Every window's flush of the domains runs under this one lock. */
export const FLUSH_LOCK_NAME = 'quillstead:persistence:flush';
/** A window that holds the lock this long is not waited for any more (it may hang). */
export const FLUSH_LOCK_WAIT_MS = 3000;

/**
 * The Web Locks of a plain browser. Chromium's serialise its tabs (their reads
 * can still lag behind another tab's write, which the envelopes' lineage
 * repairs). The desktop program's WebKit can leave a lock held for good when
 * two windows ask at once, so there no lock is taken: its reads are fresh, and
 * its store swaps a domain's key only over the text the write merged from
 * (`compareAndSetItem`), so a write another window made in between is merged
 * instead of overwritten.
 */
export function windowLocks(): FlushLocks | null {
  if (isDesktop()) return null;
  try {
    const locks = (globalThis.navigator as (Navigator & { locks?: FlushLocks }) | undefined)?.locks;
    return locks && typeof locks.request === 'function' ? locks : null;
  } catch {
    return null;
  }
}

export async function underFlushLock<T>(locks: FlushLocks, run: () => T): Promise<T> {
  const waited = new AbortController();
  const timer = setTimeout(() => waited.abort(), FLUSH_LOCK_WAIT_MS);
  try {
    return await locks.request(FLUSH_LOCK_NAME, { signal: waited.signal }, run);
  } catch (error) {
    if (!waited.signal.aborted) throw error;
    // A window that holds the lock this long is stuck; the re-read still merges.
    logger.warn('flush lock not granted in time; writing without it', CONTEXT);
    return run();
  } finally {
    clearTimeout(timer);
  }
}
