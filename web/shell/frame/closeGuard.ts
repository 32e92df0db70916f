// What happens when the writer closes the main window: write everything that
// is dirty first, and destroy the window only when that worked. A failed
// write keeps the window open and lets the writer retry or close anyway.
import type { FlushResult } from '../../data/persistence';

export const CLOSE_FLUSH_WAIT_MS = 2000;

export type CloseOutcome = { kind: 'closed' } | { kind: 'held'; error: string };

export interface CloseGuardDeps {
  flush(): Promise<FlushResult>;
  destroy(): Promise<unknown>;
  keepOpen(): Promise<unknown>;
  sleep(ms: number): Promise<void>;
}

/** Flushes (waiting at most 2000 ms) and destroys the window unless the flush failed or did not finish. */
export async function closeAfterFlush(deps: CloseGuardDeps): Promise<CloseOutcome> {
  const flushed = deps.flush().then(
    (result) => result,
    (error: unknown): FlushResult => ({ ok: false, written: [], error: error instanceof Error ? error.message : String(error) }),
  );
  const result = await Promise.race([flushed, deps.sleep(CLOSE_FLUSH_WAIT_MS).then(() => null)]);
  if (result && result.ok) {
    await deps.destroy();
    return { kind: 'closed' };
  }
  await deps.keepOpen();
  return { kind: 'held', error: result?.error ?? 'the save did not finish in time' };
}
