// Three-way merge of one domain when two windows changed it: `base` is what
// this window last had in common with storage, `ours` its memory now, `theirs`
// what another window stored. Records are matched by `id`. No record is lost:
// an edit beats a deletion, and where both sides edited one record this
// window's version is kept and the other is handed back as a conflict.
import type { DomainShape } from './domains';

export interface MergeResult {
  value: unknown;
  /** The other window's versions that lost to ours. */
  conflicts: unknown[];
}

const text = (value: unknown): string => JSON.stringify(value) ?? 'undefined';

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function recordId(record: unknown): string | null {
  if (!isPlainObject(record)) return null;
  const id = record.id;
  return typeof id === 'string' || typeof id === 'number' ? `${typeof id}:${id}` : null;
}

function indexById(list: unknown[]): Map<string, { record: unknown; text: string }> | null {
  const map = new Map<string, { record: unknown; text: string }>();
  for (const record of list) {
    const id = recordId(record);
    if (id === null || map.has(id)) return null;
    map.set(id, { record, text: text(record) });
  }
  return map;
}

function mergeWhole(base: unknown, ours: unknown, theirs: unknown): MergeResult {
  const baseText = text(base);
  const oursText = text(ours);
  const theirsText = text(theirs);
  if (oursText === baseText || oursText === theirsText) return { value: theirs, conflicts: [] };
  if (theirsText === baseText) return { value: ours, conflicts: [] };
  return { value: ours, conflicts: [theirs] };
}

export function mergeRecordLists(base: unknown[], ours: unknown[], theirs: unknown[]): MergeResult {
  const B = indexById(base);
  const O = indexById(ours);
  const T = indexById(theirs);
  // Without usable ids the lists can only be compared whole.
  if (!B || !O || !T) return mergeWhole(base, ours, theirs);

  const value: unknown[] = [];
  const conflicts: unknown[] = [];
  for (const [id, t] of T) {
    const b = B.get(id);
    const o = O.get(id);
    if (!o) {
      // Absent here: new over there, or deleted here. Their edit outlives our deletion.
      if (!b || t.text !== b.text) value.push(t.record);
      continue;
    }
    if (b && o.text === b.text) value.push(t.record);
    else if ((b && t.text === b.text) || o.text === t.text) value.push(o.record);
    else {
      value.push(o.record);
      conflicts.push(t.record);
    }
  }
  for (const [id, o] of O) {
    if (T.has(id)) continue;
    const b = B.get(id);
    // New here, or deleted over there after we edited it: keep it.
    if (!b || o.text !== b.text) value.push(o.record);
  }
  return { value, conflicts };
}

function mergeMembers(
  base: Record<string, unknown>,
  ours: Record<string, unknown>,
  theirs: Record<string, unknown>,
  listsById: boolean,
): MergeResult {
  const value: Record<string, unknown> = {};
  const conflicts: unknown[] = [];
  const keys = new Set([...Object.keys(theirs), ...Object.keys(ours)]);
  for (const key of keys) {
    const b = base[key];
    const o = ours[key];
    const t = theirs[key];
    const merged =
      listsById && Array.isArray(o) && Array.isArray(t)
        ? mergeRecordLists(Array.isArray(b) ? b : [], o, t)
        : mergeWhole(b, o, t);
    if (merged.value !== undefined) value[key] = merged.value;
    for (const c of merged.conflicts) conflicts.push(listsById ? { member: key, record: c } : { [key]: c });
  }
  return { value, conflicts };
}

export function mergeDomainValues(shape: DomainShape, base: unknown, ours: unknown, theirs: unknown): MergeResult {
  if (shape === 'list' && Array.isArray(ours) && Array.isArray(theirs)) {
    return mergeRecordLists(Array.isArray(base) ? base : [], ours, theirs);
  }
  if (isPlainObject(ours) && isPlainObject(theirs)) {
    return mergeMembers(isPlainObject(base) ? base : {}, ours, theirs, shape === 'object-of-lists');
  }
  return mergeWhole(base, ours, theirs);
}
