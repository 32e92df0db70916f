// The stored form of a domain: {"schemaVersion","savedAt","data"}, compact.
import type { DomainDescriptor } from './domains';

export interface PersistenceEnvelope<T = unknown> {
  schemaVersion: number;
  savedAt: string;
  data: T;
  /**
   * This write's own mark, and the mark of the stored envelope its writer had
   * read (and merged) before writing. A window that finds its own write
   * replaced by one whose `parent` is not its `rev` knows the other window
   * never saw its changes. Older envelopes carry neither.
   */
  rev?: string;
  parent?: string | null;
}

/** Which write an envelope is, and which stored envelope its writer had seen. */
export interface EnvelopeLineage {
  rev: string | null;
  parent: string | null;
}

let revCounter = 0;

/** A mark unique to one write of one window. */
export function newRev(): string {
  revCounter += 1;
  return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 8)}-${revCounter.toString(36)}`;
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
export function serializeEnvelope(
  descriptor: DomainDescriptor,
  data: unknown,
  savedAt: string,
  lineage?: EnvelopeLineage,
): { text: string; dataText: string } {
  let dataText: string | undefined;
  try {
    dataText = JSON.stringify(data);
  } catch (error) {
    throw serializationError(descriptor.id, error);
  }
  if (dataText === undefined) throw serializationError(descriptor.id, new Error('value is not JSON'));
  const head = JSON.stringify({ schemaVersion: descriptor.schemaVersion, savedAt });
  const tail = lineage ? `,"rev":${JSON.stringify(lineage.rev)},"parent":${JSON.stringify(lineage.parent)}` : '';
  return { text: `${head.slice(0, -1)},"data":${dataText}${tail}}`, dataText };
}

export type StoredDomain =
  | { kind: 'missing' }
  | { kind: 'ok'; value: unknown; migrated: boolean; lineage: EnvelopeLineage }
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
    const lineage = { rev: typeof parsed.rev === 'string' ? parsed.rev : null, parent: typeof parsed.parent === 'string' ? parsed.parent : null };
    return descriptor.validate(value) ? { kind: 'ok', value, migrated, lineage } : { kind: 'invalid', raw };
  } catch (error) {
    return { kind: 'unreadable', raw, error };
  }
}
