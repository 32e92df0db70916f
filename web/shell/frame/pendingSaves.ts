// The one door through which anything outside the editor (the frame's
// close guard, page switches, search and jump handlers) writes the text the
// writer has typed but the autosave has not stored yet.
type Flusher = () => Promise<boolean>;

const flushers = new Set<Flusher>();

export function registerPendingSceneSave(flush: Flusher): () => void {
  flushers.add(flush);
  return () => flushers.delete(flush);
}

/**
 * Saves the pending scene text now; resolves true when nothing was pending or
 * everything reached storage. The document is taken synchronously on call.
 */
export async function flushPendingSceneSave(): Promise<boolean> {
  const results = await Promise.all([...flushers].map((flush) => flush().catch(() => false)));
  return results.every(Boolean);
}
