// After the native side recovered what it could of a damaged store, it leaves
// one key in the new store saying what it recovered and where the damaged file
// is kept. The frame shows that until the writer dismisses it.
export const STORE_RECOVERY_KEY = 'qs_store_recovery';

export interface StoreRecovery {
  damagedFile: string;
  recoveredKeys: number;
  complete: boolean;
  at: string;
}

export function readStoreRecovery(): StoreRecovery | null {
  try {
    const value = JSON.parse(localStorage.getItem(STORE_RECOVERY_KEY) ?? 'null') as Partial<StoreRecovery> | null;
    if (!value || typeof value !== 'object' || typeof value.damagedFile !== 'string') return null;
    return {
      damagedFile: value.damagedFile,
      recoveredKeys: Number.isFinite(value.recoveredKeys) ? Number(value.recoveredKeys) : 0,
      complete: value.complete === true,
      at: typeof value.at === 'string' ? value.at : '',
    };
  } catch {
    return null;
  }
}

export function dismissStoreRecovery(): void {
  try {
    localStorage.removeItem(STORE_RECOVERY_KEY);
  } catch {
    // Shown again at the next start; nothing else depends on it.
  }
}
