// What the store holds of a domain, whatever its layout (one key, or one key
// per record), for tests that check what was written. Tests only.
import { domainRegistry } from '../persistence/domains';
import { domainKeys, readDomain } from '../persistence/storedDomains';

/** The domain's stored value; null when nothing usable is stored. */
export function storedValue<T = unknown>(id: string, storage: Storage = localStorage): T | null {
  const found = readDomain(domainRegistry.get(id)!, storage);
  return found.kind === 'ok' ? (found.value as T) : null;
}

/** Every stored text of the domain joined, for checks that a word reached the store. */
export function storedText(id: string, storage: Storage = localStorage): string {
  const descriptor = domainRegistry.get(id)!;
  return domainKeys(descriptor, storage)
    .map((key) => storage.getItem(key) ?? '')
    .join('\n');
}

/** Whether `key` is one of the domain's keys (its own or a record's). */
export function isKeyOf(id: string, key: string): boolean {
  const { storageKey } = domainRegistry.get(id)!;
  return key === storageKey || key.startsWith(`${storageKey}/`);
}
