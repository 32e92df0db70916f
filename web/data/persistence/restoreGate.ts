// Writes made outside the persistence engine (CRDT states and their logs,
// scene histories, the CRDT outbox) ask here first. From the moment a restore
// starts until the window reloads, they are held: what an open editor holds
// in memory predates the restore and must not replace what was restored.
//
// A window learns of a restore in another window from a small marker key it
// reads before every such write, so no storage event has to arrive first.

import { keepWindowState } from '../../platform/windowState';

/** Written (small) before a restore stages its keys; its value changes with every restore. */
export const RESTORE_STARTED_KEY = 'quillstead:restore:started';

let heldHere = false;
/** The marker as this window found it when it started; undefined until first read. */
let markerAtStart: string | null | undefined;

function readMarker(storage: Storage): string | null {
  try {
    return storage.getItem(RESTORE_STARTED_KEY);
  } catch {
    return null;
  }
}

/** Called once the window's start has finished any restore left staged. */
export function noteRestoreMarker(storage: Storage = localStorage): void {
  markerAtStart = readMarker(storage);
}

/** This window reloads soon: nothing it holds in memory is written any more. */
export function holdStoreWrites(): void {
  heldHere = true;
}

/** Whether a write outside the engine must be held now. */
export function storeWritesHeld(storage: Storage = localStorage): boolean {
  if (heldHere) return true;
  if (markerAtStart === undefined) {
    markerAtStart = readMarker(storage);
    return false;
  }
  return readMarker(storage) !== markerAtStart;
}

/**
 * Marks a restore as started; answers how to take the mark back when the
 * restore fails before anything was applied (the other windows then write again).
 */
export function markRestoreStarted(storage: Storage, id: string): () => void {
  const before = readMarker(storage);
  storage.setItem(RESTORE_STARTED_KEY, id);
  heldHere = true;
  return () => {
    heldHere = false;
    try {
      if (before === null) storage.removeItem(RESTORE_STARTED_KEY);
      else storage.setItem(RESTORE_STARTED_KEY, before);
    } catch {
      // The other windows stay held until they reload; nothing is lost by that.
    }
  };
}

keepWindowState('restore gate', () => {
  heldHere = false;
  markerAtStart = undefined;
});
