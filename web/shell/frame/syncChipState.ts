// Which state the sync chip shows for the active project's sync state.
export interface SyncStateLike {
  conflict?: unknown;
  status?: string;
  lastSyncAt?: string | null;
}

export type SyncChipView =
  | { state: 'conflict'; text: string }
  | { state: 'offline'; text: string }
  | { state: 'syncing'; text: string }
  | { state: 'synced'; text: string }
  | null;

export function syncChipView(sync: SyncStateLike | null | undefined, online: boolean): SyncChipView {
  if (!sync) return null;
  if (sync.conflict) return { state: 'conflict', text: 'conflict (1)' };
  if (!online) return { state: 'offline', text: 'offline' };
  if (sync.status === 'pushing' || sync.status === 'pulling') return { state: 'syncing', text: 'syncing…' };
  if (sync.status === 'idle' && sync.lastSyncAt) return { state: 'synced', text: 'synced ✓' };
  return null;
}
