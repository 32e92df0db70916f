// Secret values (AI keys) never go into local storage. In the desktop program
// they live in the system credential store; in a plain browser tab they live in
// session storage, which ends with the tab.
import { isDesktop } from '../../shell/native';
import { nativeDb } from '../native';

const SESSION_PREFIX = 'quillstead:secure:';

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
  return nativeDb.getSecureValue(key);
}

/** Rejects when the value could not be kept. */
export async function storeSecureValue(key: string, value: string): Promise<void> {
  if (!isDesktop()) {
    const store = session();
    if (!store) throw new Error('session storage unavailable');
    store.setItem(SESSION_PREFIX + key, value);
    return;
  }
  await nativeDb.storeSecureValue(key, value);
}

export async function removeSecureValue(key: string): Promise<void> {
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
