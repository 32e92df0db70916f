// A domain's stored value, and the keys that store a new one, whatever the
// domain's layout (one envelope, or one per record): what every reader and
// writer outside the engine (backups, restores, checks) goes through.
import type { DomainDescriptor } from './domains';
import { readStoredDomain, serializeEnvelope, type StoredDomain } from './envelope';
import { perRecordWrites, readPerRecordDomain, recordKeysIn } from './recordLayout';

function getItem(storage: Storage | null, key: string): string | null {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Reads the domain from `storage`; never throws. */
export function readDomain(descriptor: DomainDescriptor, storage: Storage | null): StoredDomain {
  if (!storage) return { kind: 'missing' };
  if (descriptor.storedPerRecord) return readPerRecordDomain(descriptor, storage);
  return readStoredDomain(descriptor, getItem(storage, descriptor.storageKey));
}

/** Whether any text of the domain is stored at all (read or not). */
export function domainHasStoredText(descriptor: DomainDescriptor, storage: Storage | null): boolean {
  if (getItem(storage, descriptor.storageKey)) return true;
  return Boolean(descriptor.storedPerRecord && storage && recordKeysIn(storage, descriptor).length > 0);
}

/** Every key the domain is stored under now. */
export function domainKeys(descriptor: DomainDescriptor, storage: Storage): string[] {
  const keys = descriptor.storedPerRecord ? recordKeysIn(storage, descriptor) : [];
  if (getItem(storage, descriptor.storageKey) !== null) keys.push(descriptor.storageKey);
  return keys;
}

/** The keys a write of the whole `value` sets, and those it removes. */
export function domainWrites(
  descriptor: DomainDescriptor,
  value: unknown,
  savedAt: string,
  storage: Storage,
): { set: Record<string, string>; remove: string[] } {
  if (descriptor.storedPerRecord && Array.isArray(value)) return perRecordWrites(descriptor, value, savedAt, storage);
  return { set: { [descriptor.storageKey]: serializeEnvelope(descriptor, value, savedAt).text }, remove: [] };
}
