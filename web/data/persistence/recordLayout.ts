// The stored layout of a domain kept one key per record: each record under
// `<storageKey>/<id>` as `{"schemaVersion","savedAt","data":record,"seq",
// "rev","parent"}`. `seq` keeps the list's order (storage keys have none);
// `rev`/`parent` are the lineage of that one record. A store written before
// records had keys of their own still holds the whole list under
// `<storageKey>`; until its migration finishes, the two are read together and
// a record present in both is taken from its own key.
import type { DomainDescriptor } from './domains';
import { readStoredDomain, serializationError, type EnvelopeLineage, type StoredDomain } from './envelope';
import { storageKeys } from '../storageKeys';

export interface StoredRecord {
  id: string;
  key: string;
  raw: string;
  record: Record<string, unknown>;
  seq: number;
  rev: string | null;
  parent: string | null;
}

export type ParsedRecord = { kind: 'ok'; entry: StoredRecord } | { kind: 'unusable'; key: string; id: string; raw: string };

export interface RecordLayout {
  records: Map<string, StoredRecord>;
  /** Record keys whose text is not a usable record. */
  unusable: { key: string; id: string; raw: string }[];
  /** The whole-list key of the older layout, as read. */
  legacy: StoredDomain;
  /** Each old record's place in the list, when a migration short of room shrank the old key. */
  legacySeqs?: number[];
}

export const recordKeyPrefix = (descriptor: DomainDescriptor): string => `${descriptor.storageKey}/`;

export const recordKey = (descriptor: DomainDescriptor, id: string): string => `${recordKeyPrefix(descriptor)}${id}`;

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** One record's envelope; throws what a whole-domain write throws for data that is not JSON. */
export function serializeRecord(
  descriptor: DomainDescriptor,
  record: unknown,
  seq: number,
  savedAt: string,
  lineage?: EnvelopeLineage,
  recordText?: string,
): string {
  let text = recordText;
  if (text === undefined) {
    try {
      text = JSON.stringify(record);
    } catch (error) {
      throw serializationError(descriptor.id, error);
    }
  }
  if (text === undefined) throw serializationError(descriptor.id, new Error('value is not JSON'));
  const head = JSON.stringify({ schemaVersion: descriptor.schemaVersion, savedAt });
  const tail = lineage ? `,"rev":${JSON.stringify(lineage.rev)},"parent":${JSON.stringify(lineage.parent)}` : '';
  return `${head.slice(0, -1)},"data":${text},"seq":${seq}${tail}}`;
}

/** Reads one record key; never throws. */
export function parseRecord(descriptor: DomainDescriptor, key: string, raw: string): ParsedRecord {
  const id = key.slice(recordKeyPrefix(descriptor).length);
  const unusable = { kind: 'unusable' as const, key, id, raw };
  try {
    const parsed = JSON.parse(raw) as unknown;
    if (!isPlainObject(parsed)) return unusable;
    const version = typeof parsed.schemaVersion === 'number' ? parsed.schemaVersion : 0;
    const record = version === descriptor.schemaVersion ? parsed.data : (descriptor.migrate(version, [parsed.data]) as unknown[] | null)?.[0];
    if (!isPlainObject(record) || record.id !== id) return unusable;
    return {
      kind: 'ok',
      entry: {
        id,
        key,
        raw,
        record,
        seq: typeof parsed.seq === 'number' ? parsed.seq : Number.MAX_SAFE_INTEGER,
        rev: typeof parsed.rev === 'string' ? parsed.rev : null,
        parent: typeof parsed.parent === 'string' ? parsed.parent : null,
      },
    };
  } catch {
    return unusable;
  }
}

function getItem(storage: Storage, key: string): string | null {
  try {
    return storage.getItem(key);
  } catch {
    return null;
  }
}

export function recordKeysIn(storage: Storage, descriptor: DomainDescriptor): string[] {
  const prefix = recordKeyPrefix(descriptor);
  try {
    return storageKeys(storage).filter((key) => key.startsWith(prefix));
  } catch {
    return [];
  }
}

export function readRecordLayout(descriptor: DomainDescriptor, storage: Storage): RecordLayout {
  const records = new Map<string, StoredRecord>();
  const unusable: RecordLayout['unusable'] = [];
  for (const key of recordKeysIn(storage, descriptor)) {
    const raw = getItem(storage, key);
    if (raw === null) continue;
    const parsed = parseRecord(descriptor, key, raw);
    if (parsed.kind === 'ok') records.set(parsed.entry.id, parsed.entry);
    else unusable.push(parsed);
  }
  const legacyRaw = getItem(storage, descriptor.storageKey);
  const legacy = readStoredDomain(descriptor, legacyRaw);
  return { records, unusable, legacy, legacySeqs: legacy.kind === 'ok' ? legacySeqsOf(legacyRaw!) : undefined };
}

function legacySeqsOf(raw: string): number[] | undefined {
  if (!raw.includes('"seqs":')) return undefined;
  try {
    const seqs = (JSON.parse(raw) as { seqs?: unknown }).seqs;
    return Array.isArray(seqs) && seqs.every((n) => typeof n === 'number') ? seqs : undefined;
  } catch {
    return undefined;
  }
}

/** The old whole-list key holding only `records` (not moved yet), each with its place in the list. */
export function shrunkLegacy(descriptor: DomainDescriptor, records: { record: unknown; seq: number }[], savedAt: string): string {
  const head = JSON.stringify({ schemaVersion: descriptor.schemaVersion, savedAt });
  const data = JSON.stringify(records.map((r) => r.record));
  return `${head.slice(0, -1)},"data":${data},"seqs":${JSON.stringify(records.map((r) => r.seq))}}`;
}

/** The old whole-list records that have no key of their own yet, with their place in that list. */
export function legacyOnly(layout: RecordLayout): { record: Record<string, unknown>; seq: number }[] {
  if (layout.legacy.kind !== 'ok') return [];
  const out: { record: Record<string, unknown>; seq: number }[] = [];
  const seqs = layout.legacySeqs;
  (layout.legacy.value as unknown[]).forEach((record, index) => {
    const seq = seqs?.[index] ?? index;
    if (isPlainObject(record) && typeof record.id === 'string' && !layout.records.has(record.id)) out.push({ record, seq });
  });
  return out;
}

/** The stored order of two records: by `seq`, ties by id. */
export function compareStored(a: { seq: number; id: string }, b: { seq: number; id: string }): number {
  return a.seq - b.seq || a.id.localeCompare(b.id);
}

/** The domain's list: every record in its stored order (ties by id). */
export function layoutValue(layout: RecordLayout): Record<string, unknown>[] {
  const all = [...[...layout.records.values()].map(({ record, seq }) => ({ record, seq })), ...legacyOnly(layout)];
  all.sort((a, b) => compareStored({ seq: a.seq, id: String(a.record.id) }, { seq: b.seq, id: String(b.record.id) }));
  return all.map((entry) => entry.record);
}

/** The domain as a reader outside the engine sees it: one value, whatever its layout. */
export function readPerRecordDomain(descriptor: DomainDescriptor, storage: Storage): StoredDomain {
  const layout = readRecordLayout(descriptor, storage);
  const lineage = { rev: null, parent: null };
  if (layout.unusable.length > 0) return { kind: 'unreadable', raw: layout.unusable[0].raw, error: new Error(`${layout.unusable[0].key} is not a usable record`) };
  const { legacy } = layout;
  if (legacy.kind === 'invalid' || legacy.kind === 'unreadable') {
    if (layout.records.size === 0) return legacy;
    return { kind: 'unreadable', raw: legacy.raw, error: new Error(`${descriptor.storageKey} could not be read`) };
  }
  if (legacy.kind === 'missing' && layout.records.size === 0) return { kind: 'missing' };
  const value = layoutValue(layout);
  return descriptor.validate(value) ? { kind: 'ok', value, migrated: false, lineage } : { kind: 'invalid', raw: JSON.stringify(value) };
}

/** The keys a restore of `value` sets and removes: a key per record, the others and the old whole-list key gone. */
export function perRecordWrites(
  descriptor: DomainDescriptor,
  value: unknown[],
  savedAt: string,
  storage: Storage,
): { set: Record<string, string>; remove: string[] } {
  const set: Record<string, string> = {};
  value.forEach((record, seq) => {
    set[recordKey(descriptor, String((record as { id: string }).id))] = serializeRecord(descriptor, record, seq, savedAt);
  });
  const remove = [...recordKeysIn(storage, descriptor).filter((key) => !(key in set)), descriptor.storageKey];
  return { set, remove };
}
