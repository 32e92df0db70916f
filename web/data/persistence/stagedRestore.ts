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

/** One write per step; each step answers the fraction done after it. */
function* restoreSteps(storage: Storage, staged: StagedRestore): Generator<number> {
  const writes = Object.entries(staged.set);
  const total = staged.remove.length + writes.length || 1;
  let done = 0;
  for (const key of staged.remove) {
    if (!(key in staged.set)) storage.removeItem(key);
    yield ++done / total;
  }
  for (const [key, text] of writes) {
    storage.setItem(key, text);
    yield ++done / total;
  }
}

function stagedOrNone(storage: Storage): StagedRestore | null {
  const staged = readStagedRestore(storage);
  // Unreadable leftovers are not a restore; they must not block the next one.
  if (!staged && storage.getItem(STAGED_RESTORE_KEY) !== null) storage.removeItem(STAGED_RESTORE_KEY);
  return staged;
}

function finish(storage: Storage, staged: StagedRestore): void {
  storage.removeItem(STAGED_RESTORE_KEY);
  try {
    storage.setItem(RESTORED_SIGNAL_KEY, staged.id);
  } catch {
    // The other windows then reload at their next start instead.
  }
}

/**
 * Applies the staged restore, if any, and drops it; answers what was applied.
 * A write that fails leaves the staged copy for the next start and throws.
 */
export function applyStagedRestore(storage: Storage, onProgress?: (fraction: number) => void): StagedRestore | null {
  const staged = stagedOrNone(storage);
  if (!staged) return null;
  for (const fraction of restoreSteps(storage, staged)) onProgress?.(fraction);
  finish(storage, staged);
  return staged;
}

/** A pause that lets the page paint; hidden windows get no frames, so a timer stands in. */
function nextPaint(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof requestAnimationFrame !== 'function') return void setTimeout(resolve, 0);
    const timer = setTimeout(resolve, 50);
    requestAnimationFrame(() => {
      clearTimeout(timer);
      resolve();
    });
  });
}

/** How long the apply writes before it lets the page paint its progress. */
export const RESTORE_SLICE_MS = 12;

/**
 * The same apply in slices, the page painting its progress between them. A
 * crash between slices leaves the staged copy, which the next start applies.
 */
export async function applyStagedRestoreInSteps(
  storage: Storage,
  onProgress?: (fraction: number) => void,
  clock: () => number = () => performance.now(),
): Promise<StagedRestore | null> {
  const staged = stagedOrNone(storage);
  if (!staged) return null;
  // The staged write was the long step: its end is shown before the apply starts.
  onProgress?.(0);
  await nextPaint();
  let sliceStart = clock();
  for (const fraction of restoreSteps(storage, staged)) {
    if (clock() - sliceStart < RESTORE_SLICE_MS) continue;
    onProgress?.(fraction);
    await nextPaint();
    sliceStart = clock();
  }
  finish(storage, staged);
  onProgress?.(1);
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
