// The stored form of a domain: {"schemaVersion","savedAt","data"}, compact.
import type { DomainDescriptor } from './domains';

export interface PersistenceEnvelope<T = unknown> {
  schemaVersion: number;
  savedAt: string;
  data: T;
}

const NON_SERIALIZABLE_HINTS = ['circular structure', '__reactfiber', 'htmlspanelement', 'htmlelement', 'fibernode', 'dom node'];

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function serializationError(id: string, error: unknown): Error {
  const message = errorMessage(error);
  const lower = message.toLowerCase();
  if (NON_SERIALIZABLE_HINTS.some((hint) => lower.includes(hint))) {
    return new Error(
      `[persistence] ${id}: save data contained non-serializable values (e.g. UI/DOM). Manuscript text was not discarded — use Keep to recover.`,
    );
  }
  return new Error(`[persistence] ${id}: ${message}`);
}

/** Serialises the data once; the caller keeps `dataText` as its record of what it wrote. */
export function serializeEnvelope(descriptor: DomainDescriptor, data: unknown, savedAt: string): { text: string; dataText: string } {
  let dataText: string | undefined;
  try {
    dataText = JSON.stringify(data);
  } catch (error) {
    throw serializationError(descriptor.id, error);
  }
  if (dataText === undefined) throw serializationError(descriptor.id, new Error('value is not JSON'));
  const head = JSON.stringify({ schemaVersion: descriptor.schemaVersion, savedAt });
  return { text: `${head.slice(0, -1)},"data":${dataText}}`, dataText };
}

export type StoredDomain =
  | { kind: 'missing' }
  | { kind: 'ok'; value: unknown; migrated: boolean }
  | { kind: 'invalid'; raw: string }
  | { kind: 'unreadable'; raw: string; error: unknown };

/** Reads one stored envelope; never throws. */
export function readStoredDomain(descriptor: DomainDescriptor, raw: string | null): StoredDomain {
  if (raw === null || raw === '') return { kind: 'missing' };
  try {
    const parsed = JSON.parse(raw) as Partial<PersistenceEnvelope> | null;
    if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) {
      return { kind: 'invalid', raw };
    }
    const storedVersion = typeof parsed.schemaVersion === 'number' ? parsed.schemaVersion : 0;
    const migrated = storedVersion !== descriptor.schemaVersion;
    const value = migrated ? descriptor.migrate(storedVersion, parsed.data) : parsed.data;
    return descriptor.validate(value) ? { kind: 'ok', value, migrated } : { kind: 'invalid', raw };
  } catch (error) {
    return { kind: 'unreadable', raw, error };
  }
}
