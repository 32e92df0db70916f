// How a page window goes away: asked by the native side (its title bar, the
// main window bringing it back, the program ending) or by its own Reattach.
// Its dirty domains are written and its flag is cleared in the settings, then
// it tells the other windows and closes itself. The native side destroys the
// window at the end of its time whatever happens, so the settings write runs
// beside the domain write rather than after it: a slow domain write must not
// leave the page marked detached for the next start.
import type { FlushResult } from '../../data/persistence';

export interface PageWindowCloseDeps {
  flushDomains(): Promise<FlushResult>;
  /** Writes the page's flag as not detached, to the settings file and its mirror. */
  saveNotDetached(): Promise<unknown>;
  clearStoreFlag(): void;
  announce(): Promise<void>;
  closeWindow(): Promise<unknown>;
  sleep(ms: number): Promise<void>;
  warn(message: string, data?: Record<string, unknown>): void;
}

export type FlushOutcome = 'written' | 'failed' | 'timed-out';

export async function closePageWindow(budgetMs: number, deps: PageWindowCloseDeps): Promise<FlushOutcome> {
  const flushed: Promise<FlushOutcome> = deps.flushDomains().then(
    (result) => {
      if (result.ok) return 'written';
      deps.warn('Detached window: final save failed', { error: result.error });
      return 'failed';
    },
    (error: unknown) => {
      deps.warn('Detached window: final save failed', { error: String(error) });
      return 'failed';
    },
  );
  const bounded = Promise.race([flushed, deps.sleep(budgetMs).then((): FlushOutcome => 'timed-out')]);
  deps.clearStoreFlag();
  const settings = deps.saveNotDetached().catch((error: unknown) => deps.warn('Detached window: flag not saved', { error: String(error) }));
  const [outcome] = await Promise.all([bounded, settings]);
  await deps.announce();
  await deps.closeWindow().catch((error: unknown) => deps.warn('Detached window: close failed', { error: String(error) }));
  return outcome;
}

/** Runs `work` once; every later call (a repeated close request) gets the same promise. */
export function once<T>(work: () => Promise<T>): () => Promise<T> {
  let running: Promise<T> | null = null;
  return () => (running ??= work());
}
