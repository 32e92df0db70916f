// Secret values (AI keys) never go into local storage. In the desktop program
// they live in the system credential store; in a plain browser tab they live in
// session storage, which ends with the tab.
import { isDesktop } from '../../platform/native';
import { nativeDb } from '../native';
import { keepWindowState } from '../../platform/windowState';

const SESSION_PREFIX = 'quillstead:secure:';

export const AI_KEY_SECURE_NAME = 'quillstead-ai-api-key';
export const AI_KEYS_SECURE_NAME = 'quillstead-ai-api-keys';

// Reads asked for before anyone needs them: the main window asks for the AI
// keys while the frame's code loads, since the credential store's first
// answer is slow. Each is handed out once; a write of its key drops it.
const early = new Map<string, Promise<string | null>>();

/** Starts reading the value now; the next `readSecureValue` of the key takes the answer. */
export function prefetchSecureValue(key: string): void {
  if (!isDesktop() || early.has(key)) return;
  const read = nativeDb.getSecureValue(key);
  read.catch(() => {
    // The reader that takes it sees the failure.
  });
  early.set(key, read);
}

function session(): Storage | null {
  try {
    return sessionStorage;
  } catch {
    return null;
  }
}

/** Any failure reads as "no value". */
export async function readSecureValue(key: string): Promise<string | null> {
  if (!isDesktop()) {
    try {
      return session()?.getItem(SESSION_PREFIX + key) ?? null;
    } catch {
      return null;
    }
  }
  const prefetched = early.get(key);
  if (prefetched) {
    early.delete(key);
    return prefetched;
  }
  return nativeDb.getSecureValue(key);
}

/** Rejects when the value could not be kept. */
export async function storeSecureValue(key: string, value: string): Promise<void> {
  early.delete(key);
  if (!isDesktop()) {
    const store = session();
    if (!store) throw new Error('session storage unavailable');
    store.setItem(SESSION_PREFIX + key, value);
    return;
  }
  await nativeDb.storeSecureValue(key, value);
}

export async function removeSecureValue(key: string): Promise<void> {
  early.delete(key);
  if (!isDesktop()) {
    try {
      session()?.removeItem(SESSION_PREFIX + key);
    } catch {
      // Nothing stored, nothing to remove.
    }
    return;
  }
  await nativeDb.deleteSecureValue(key);
}

keepWindowState('secure value prefetch', () => {
  early.clear();
});
