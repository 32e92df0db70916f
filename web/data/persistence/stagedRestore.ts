// A restore is written as one step: every key it sets or removes is first
// stored together under one key (a single write, so a crash leaves either
// nothing staged or all of it), then applied key by key, then the staged copy
// is dropped. A start that finds a staged restore applies it again, so a
// restore cut short by a crash is finished, never left half done.

export const STAGED_RESTORE_KEY = 'quillstead:restore:staged';
/** Set once a restore is applied; other windows see it change and reload. */
export const RESTORED_SIGNAL_KEY = 'quillstead:restore:applied';

export interface StagedRestore {
  id: string;
  set: Record<string, string>;
  remove: string[];
}

function isStaged(value: unknown): value is StagedRestore {
  if (typeof value !== 'object' || value === null) return false;
  const v = value as Partial<StagedRestore>;
  return (
    typeof v.id === 'string' &&
    typeof v.set === 'object' &&
    v.set !== null &&
    Object.values(v.set).every((text) => typeof text === 'string') &&
    Array.isArray(v.remove) &&
    v.remove.every((key) => typeof key === 'string')
  );
}

/** Throws when the staged copy cannot be stored; nothing else has changed then. */
export function stageRestore(storage: Storage, staged: StagedRestore): void {
  storage.setItem(STAGED_RESTORE_KEY, JSON.stringify(staged));
}

export function readStagedRestore(storage: Storage): StagedRestore | null {
  try {
    const text = storage.getItem(STAGED_RESTORE_KEY);
    const value = text ? (JSON.parse(text) as unknown) : null;
    return isStaged(value) ? value : null;
  } catch {
    return null;
  }
}

/**
 * Applies the staged restore, if any, and drops it; answers what was applied.
 * A write that fails leaves the staged copy for the next start and throws.
 */
export function applyStagedRestore(storage: Storage, onProgress?: (fraction: number) => void): StagedRestore | null {
  const staged = readStagedRestore(storage);
  if (!staged) {
    // Unreadable leftovers are not a restore; they must not block the next one.
    if (storage.getItem(STAGED_RESTORE_KEY) !== null) storage.removeItem(STAGED_RESTORE_KEY);
    return null;
  }
  const writes = Object.entries(staged.set);
  const total = staged.remove.length + writes.length || 1;
  let done = 0;
  for (const key of staged.remove) {
    if (!(key in staged.set)) storage.removeItem(key);
    onProgress?.(++done / total);
  }
  for (const [key, text] of writes) {
    storage.setItem(key, text);
    onProgress?.(++done / total);
  }
  storage.removeItem(STAGED_RESTORE_KEY);
  try {
    storage.setItem(RESTORED_SIGNAL_KEY, staged.id);
  } catch {
    // The other windows then reload at their next start instead.
  }
  return staged;
}

/** Calls `handler` when another window has applied a restore; answers how to stop listening. */
export function onRestoreAppliedElsewhere(handler: () => void): () => void {
  const listener = (event: StorageEvent) => {
    if (event.key === RESTORED_SIGNAL_KEY && event.newValue !== null) handler();
  };
  window.addEventListener('storage', listener);
  return () => window.removeEventListener('storage', listener);
}
