export const CRDT_SYNC_SWITCH_KEY = 'qs_crdt_sync';

/** "0" turns the CRDT path off; anything else, no value or unreadable storage leaves it on. */
export function isCrdtSyncEnabled(): boolean {
  try {
    return localStorage.getItem(CRDT_SYNC_SWITCH_KEY) !== '0';
  } catch {
    return true;
  }
}
