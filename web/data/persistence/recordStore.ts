// One window's copy of a domain stored one key per record: what it last
// wrote or read of each record, so a flush writes only the records that
// changed and removes the keys of deleted ones; the migration from the older
// whole-list key; and another window's write of one record taken over.
import logger from '../../platform/logger';
import type { DomainDescriptor } from './domains';
import { newRev } from './envelope';
import { keepAside } from './quarantine';
import { swapsKeys, writeOver } from './swap';
import { compareStored, layoutValue, legacyOnly, parseRecord, readRecordLayout, recordKey, recordKeyPrefix, serializeRecord, shrunkLegacy } from './recordLayout';

const CONTEXT = 'persistence';

type Rec = Record<string, unknown>;

interface KnownRecord {
  /** The object last written or read; the same object again is unchanged without a look at its text. */
  obj: unknown;
  text: string;
  /** The key's text as this window last saw it (null: not under a key of its own yet). */
  raw: string | null;
  rev: string | null;
  seq: number;
  /** The text is this window's own write. */
  own: boolean;
}

export interface RecordLoad {
  value: Rec[];
  /** The old whole-list key's text, when it is unusable and no copy of it could be kept. */
  legacyNotKept?: string;
  /** Whether the old key is unusable and nothing else is stored: memory holds the default. */
  legacyUnusableAlone: boolean;
}

export interface RecordTakeOver {
  /** The new list for memory, or null when memory keeps its own. */
  value: Rec[] | null;
  /** This window's version of the record must be written (again). */
  dirty: boolean;
  /** This window's own written version was overwritten blind: write it back at once. */
  lost: boolean;
}

const textOf = (value: unknown): string => JSON.stringify(value) ?? 'null';

/** A record key without a stored place in the list (written before keys had one). */
const NO_SEQ = Number.MAX_SAFE_INTEGER;

/** The indexes of a longest run of `items` already in stored order (by `compareStored`), skipping those without a seq. */
function longestInOrder(items: readonly { id: string; seq: number | undefined }[]): Set<number> {
  const tails: number[] = [];
  const before = new Array<number>(items.length).fill(-1);
  items.forEach((item, i) => {
    if (item.seq === undefined) return;
    const key = { id: item.id, seq: item.seq };
    let lo = 0;
    let hi = tails.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      const t = items[tails[mid]];
      if (compareStored({ id: t.id, seq: t.seq! }, key) < 0) lo = mid + 1;
      else hi = mid;
    }
    before[i] = lo > 0 ? tails[lo - 1] : -1;
    tails[lo] = i;
  });
  const kept = new Set<number>();
  for (let i = tails.length > 0 ? tails[tails.length - 1] : -1; i >= 0; i = before[i]) kept.add(i);
  return kept;
}

/** How often one record write reads afresh when the store refuses its swap, before it writes over what is there. */
const SWAP_ATTEMPTS = 8;

export class RecordStore {
  private readonly known = new Map<string, KnownRecord>();
  /** Unusable record keys no copy could be kept of: never overwritten nor removed. */
  private readonly unkept = new Map<string, string>();
  private nextSeq = 0;
  /**
   * The old whole-list key: `records` until each of its records has a key of
   * its own, `unusable` when its text could not be read (kept aside first,
   * removed by the next write, as a whole-domain write would replace it).
   */
  private legacy: 'none' | 'records' | 'unusable' = 'none';

  constructor(
    readonly descriptor: DomainDescriptor,
    private readonly storage: () => Storage,
  ) {}

  private read(key: string): string | null {
    try {
      return this.storage().getItem(key);
    } catch {
      return null;
    }
  }

  private keyOf(id: string): string {
    return recordKey(this.descriptor, id);
  }

  /** Reads every record; unusable record keys are kept aside, the old whole-list key is migrated. */
  load(): RecordLoad {
    const d = this.descriptor;
    const layout = readRecordLayout(d, this.storage());
    this.known.clear();
    this.unkept.clear();
    for (const bad of layout.unusable) {
      const keptUnder = keepAside(`domain:${d.id}/${bad.id}`, bad.raw);
      if (!keptUnder) {
        this.unkept.set(bad.key, bad.raw);
        continue;
      }
      logger.warn(`${d.id}: unreadable record ${bad.id} kept under ${keptUnder}`, CONTEXT, { key: keptUnder });
      try {
        this.storage().removeItem(bad.key);
      } catch {
        // It stays; the copy is kept, so a later write may replace it.
      }
    }
    for (const entry of layout.records.values()) {
      this.known.set(entry.id, { obj: entry.record, text: textOf(entry.record), raw: entry.raw, rev: entry.rev, seq: entry.seq, own: false });
    }
    for (const { record, seq } of legacyOnly(layout)) {
      this.known.set(String(record.id), { obj: record, text: textOf(record), raw: null, rev: null, seq, own: false });
    }
    const value = layoutValue(layout);
    this.nextSeq = 0;
    for (const k of this.known.values()) if (k.seq !== NO_SEQ) this.nextSeq = Math.max(this.nextSeq, Math.floor(k.seq) + 1);

    const { legacy } = layout;
    const result: RecordLoad = { value, legacyUnusableAlone: false };
    this.legacy = legacy.kind === 'missing' ? 'none' : legacy.kind === 'ok' ? 'records' : 'unusable';
    if (legacy.kind === 'invalid' || legacy.kind === 'unreadable') {
      result.legacyUnusableAlone = layout.records.size === 0;
      if (!this.keepLegacyAside(legacy.raw)) result.legacyNotKept = legacy.raw;
    }
    if (this.legacy === 'records') this.finishMigration();
    return result;
  }

  /** Copies an unusable old whole-list key aside; once it is kept, the next write may remove it. */
  keepLegacyAside(raw: string): boolean {
    const keptUnder = keepAside(`domain:${this.descriptor.id}`, raw);
    if (keptUnder) logger.warn(`${this.descriptor.id}: unreadable stored data kept under ${keptUnder}`, CONTEXT, { key: keptUnder });
    return keptUnder !== null;
  }

  /**
   * Gives every record read from the old whole-list key a key of its own, then
   * removes the old key. Cut short, it is finished at the next load or write:
   * a record already under its own key wins over its old copy.
   */
  private finishMigration(): void {
    if (this.legacy === 'none') return;
    const savedAt = new Date().toISOString();
    for (;;) {
      try {
        for (const [id, k] of this.known) {
          if (k.raw !== null) continue;
          const rev = newRev();
          const raw = serializeRecord(this.descriptor, k.obj, k.seq, savedAt, { rev, parent: null }, k.text);
          this.storage().setItem(this.keyOf(id), raw);
          Object.assign(k, { raw, rev, own: true });
        }
        // The engine writes a domain whose unusable text has no copy yet only once one is kept.
        this.storage().removeItem(this.descriptor.storageKey);
        this.legacy = 'none';
        return;
      } catch (error) {
        // Short of room: the old key keeps only the records still without a key of their own, which frees the rest.
        if (this.legacy === 'records' && this.shrinkLegacy(savedAt)) continue;
        logger.warn(`${this.descriptor.id}: moving records to keys of their own stopped; it goes on at the next write`, CONTEXT, { error });
        return;
      }
    }
  }

  /** Rewrites the old key with the records not moved yet; answers whether that made it smaller. */
  private shrinkLegacy(savedAt: string): boolean {
    const rest = [...this.known.values()].filter((k) => k.raw === null).map((k) => ({ record: k.obj, seq: k.seq }));
    const before = this.read(this.descriptor.storageKey);
    const text = shrunkLegacy(this.descriptor, rest, savedAt);
    if (before === null || text.length >= before.length) return false;
    try {
      this.storage().setItem(this.descriptor.storageKey, text);
      return true;
    } catch {
      return false;
    }
  }

  /**
   * Writes the records of `ours` that changed since this window last wrote or
   * read them, and removes the keys of those no longer in it. A record another
   * window wrote meanwhile (its event not here yet) loses to ours and is kept
   * aside; one it edited that ours deleted comes back. Answers those revived.
   */
  save(ours: readonly unknown[]): Rec[] {
    this.finishMigration();
    const present = new Set<string>();
    const places = this.placesInOrder(ours as readonly Rec[]);
    const changed: { record: Rec; text: string; k: KnownRecord | undefined; seq: number | undefined }[] = [];
    for (const item of ours) {
      const record = item as Rec;
      const id = record.id as string;
      present.add(id);
      const k = this.known.get(id);
      const seq = places.get(id);
      if (k && k.obj === record && seq === undefined) continue;
      const text = k && k.obj === record ? k.text : textOf(record);
      if (k && k.text === text && k.raw !== null && seq === undefined) {
        k.obj = record;
        continue;
      }
      changed.push({ record, text, k, seq });
    }
    const savedAt = new Date().toISOString();
    for (const { record, text, k, seq } of changed) this.write(record, text, k, savedAt, seq);
    const revived: Rec[] = [];
    for (const [id, k] of [...this.known]) {
      if (present.has(id)) continue;
      const back = this.remove(id, k);
      if (back) revived.push(back);
    }
    return revived;
  }

  /**
   * The new places (seqs) that make the stored order the order of `ours`:
   * the longest run of records already in stored order keeps its seqs, the
   * others (moved, or new) get seqs between their neighbours'. A record given
   * a new place is written again even if unchanged, so a list whose order
   * changed loads in that order; one whose order did not costs no write.
   */
  private placesInOrder(ours: readonly Rec[]): Map<string, number> {
    const items = ours.map((record) => {
      const id = String(record.id);
      const seq = this.known.get(id)?.seq;
      return { id, seq: seq === NO_SEQ ? undefined : seq };
    });
    const places = new Map<string, number>();
    let inOrder = true;
    for (let i = 0; i < items.length && inOrder; i += 1) {
      const { id, seq } = items[i];
      if (seq === undefined) inOrder = false;
      else if (i > 0 && compareStored({ id: items[i - 1].id, seq: items[i - 1].seq! }, { id, seq }) >= 0) inOrder = false;
    }
    if (inOrder) return places;
    const kept = longestInOrder(items);
    for (let i = 0; i < items.length; ) {
      if (kept.has(i)) {
        i += 1;
        continue;
      }
      let j = i;
      while (j < items.length && !kept.has(j)) j += 1;
      const lo = i > 0 ? items[i - 1].seq! : undefined;
      const hi = j < items.length ? items[j].seq! : undefined;
      const count = j - i;
      let seqs: number[];
      if (hi === undefined) {
        const from = Math.max(this.nextSeq, lo === undefined ? 0 : Math.floor(lo) + 1);
        seqs = Array.from({ length: count }, (_, n) => from + n);
      } else if (lo === undefined) {
        seqs = Array.from({ length: count }, (_, n) => Math.floor(hi) - count + n);
      } else {
        const step = (hi - lo) / (count + 1);
        seqs = Array.from({ length: count }, (_, n) => (step >= 1 ? Math.round(lo + step * (n + 1)) : lo + step * (n + 1)));
      }
      // Places between two neighbours run out after many moves to one spot: number the whole list afresh.
      if (seqs.some((seq, n) => seq <= (n > 0 ? seqs[n - 1] : (lo ?? -Infinity)) || seq >= (hi ?? Infinity))) return this.placesAfresh(items);
      seqs.forEach((seq, n) => {
        items[i + n].seq = seq;
        places.set(items[i + n].id, seq);
      });
      i = j;
    }
    return places;
  }

  private placesAfresh(items: readonly { id: string; seq: number | undefined }[]): Map<string, number> {
    const places = new Map<string, number>();
    items.forEach(({ id, seq }, n) => {
      if (seq !== n) places.set(id, n);
    });
    this.nextSeq = Math.max(this.nextSeq, items.length);
    return places;
  }

  /** `list` with `record` put after the last record stored before it (by seq, then id), so memory keeps the stored order. */
  private placeByStoredOrder(list: readonly unknown[], record: Rec, seq: number): Rec[] {
    const key = { id: String(record.id), seq };
    let at = list.length;
    if (seq !== NO_SEQ) {
      at = 0;
      list.forEach((item, i) => {
        const id = String((item as Rec).id);
        const k = this.known.get(id);
        if (k && k.seq !== NO_SEQ && compareStored({ id, seq: k.seq }, key) < 0) at = i + 1;
      });
    }
    return [...list.slice(0, at), record, ...list.slice(at)] as Rec[];
  }

  /** `ours` with the records a save revived (deleted here, edited elsewhere) back in their stored places. */
  withRevived(ours: readonly unknown[], revived: readonly Rec[]): Rec[] {
    let list = ours as Rec[];
    for (const record of revived) list = this.placeByStoredOrder(list, record, this.known.get(String(record.id))?.seq ?? NO_SEQ);
    return list;
  }

  private write(record: Rec, text: string, k: KnownRecord | undefined, savedAt: string, place?: number): void {
    const id = record.id as string;
    const key = this.keyOf(id);
    if (this.unkept.has(key)) {
      if (!keepAside(`domain:${this.descriptor.id}/${id}`, this.unkept.get(key)!)) throw new RecordNotKeptError(this.descriptor.id, id);
      this.unkept.delete(key);
    }
    for (let attempt = 1; ; attempt += 1) {
      const current = this.read(key);
      let parent = k?.rev ?? null;
      let seq = place ?? k?.seq;
      if (current !== (k?.raw ?? null) && current !== null) {
        const theirs = parseRecord(this.descriptor, key, current);
        if (theirs.kind === 'ok') {
          parent = theirs.entry.rev;
          seq = place ?? theirs.entry.seq;
          const theirsText = textOf(theirs.entry.record);
          if (theirsText === text && seq === theirs.entry.seq) {
            this.known.set(id, { obj: record, text, raw: current, rev: theirs.entry.rev, seq, own: false });
            return;
          }
          if (k === undefined || theirsText !== k.text) this.keepConflict(theirs.entry.record);
        } else if (!keepAside(`domain:${this.descriptor.id}/${id}`, current)) {
          throw new RecordNotKeptError(this.descriptor.id, id);
        }
      }
      if (seq === undefined || seq === NO_SEQ) seq = this.nextSeq;
      this.nextSeq = Math.max(this.nextSeq, Math.floor(seq) + 1);
      const rev = newRev();
      const raw = serializeRecord(this.descriptor, record, seq, savedAt, { rev, parent }, text);
      // A store that swaps a key only over the text read refuses when another window wrote in between: read again.
      if (!this.writeOver(key, current, raw, attempt >= SWAP_ATTEMPTS)) continue;
      this.known.set(id, { obj: record, text, raw, rev, seq, own: true });
      return;
    }
  }

  /** Writes `raw` under `key` if it still holds `read` (where the store can tell); `force` writes regardless. */
  private writeOver(key: string, read: string | null, raw: string, force: boolean): boolean {
    if (!force) return writeOver(this.storage(), key, read, raw);
    logger.warn(`${this.descriptor.id}: the stored record kept changing under this write; writing over it`, CONTEXT);
    this.storage().setItem(key, raw);
    return true;
  }

  /** Removes a deleted record's key, unless another window edited it since: that edit outlives the deletion. */
  private remove(id: string, k: KnownRecord): Rec | null {
    const key = this.keyOf(id);
    const current = this.read(key);
    if (current !== null && current !== k.raw) {
      const theirs = parseRecord(this.descriptor, key, current);
      if (theirs.kind === 'ok') {
        const { record, rev, seq } = theirs.entry;
        this.known.set(id, { obj: record, text: textOf(record), raw: current, rev, seq, own: false });
        logger.info(`${this.descriptor.id}: record ${id} deleted here was edited by another window; it is kept`, CONTEXT);
        return record;
      }
      return null;
    }
    if (current !== null) this.storage().removeItem(key);
    this.known.delete(id);
    return null;
  }

  private keepConflict(record: unknown): void {
    const keptUnder = keepAside(`conflict:${this.descriptor.id}`, JSON.stringify([record]));
    logger.warn(
      `${this.descriptor.id}: another window changed the same record; its version is kept under ${keptUnder ?? '(nowhere: storage full)'}`,
      CONTEXT,
      { key: keptUnder, count: 1 },
    );
  }

  /** Whether `key` is one of this domain's record keys. */
  owns(key: string): boolean {
    return key.startsWith(recordKeyPrefix(this.descriptor));
  }

  /**
   * Another window wrote (or removed) one record key. Its version replaces
   * ours unless this window changed that record too: then ours is kept (to be
   * written) and theirs kept aside. A removal does not take a record edited here.
   */
  takeOver(key: string, ours: readonly unknown[]): RecordTakeOver | null {
    const id = key.slice(recordKeyPrefix(this.descriptor).length);
    const current = this.read(key);
    const k = this.known.get(id);
    if (current === (k?.raw ?? null)) return null;
    const mine = ours.find((r) => (r as Rec).id === id) as Rec | undefined;
    const mineText = mine === undefined ? undefined : k?.obj === mine ? k.text : textOf(mine);
    const changedHere = mine !== undefined && (k === undefined || mineText !== k.text);

    if (current === null) {
      this.known.delete(id);
      if (changedHere) return { value: null, dirty: true, lost: false };
      return mine ? { value: ours.filter((r) => r !== mine) as Rec[], dirty: false, lost: false } : null;
    }
    const theirs = parseRecord(this.descriptor, key, current);
    if (theirs.kind !== 'ok') return null;
    const { record, rev, parent, seq } = theirs.entry;
    const theirsText = textOf(record);
    this.nextSeq = Math.max(this.nextSeq, seq === NO_SEQ ? 0 : Math.floor(seq) + 1);
    // Over a store that swaps keys, the other window's write always read ours first.
    const lost = !swapsKeys(this.storage()) && k !== undefined && k.own && mine !== undefined && parent !== k.rev && mineText !== theirsText;
    if ((changedHere || lost) && mineText !== theirsText) {
      this.keepConflict(record);
      // Memory keeps ours; `obj: null` makes the next write compare ours with theirs and write it.
      this.known.set(id, { obj: null, text: theirsText, raw: current, rev, seq, own: false });
      return { value: null, dirty: true, lost };
    }
    const movedThere = k === undefined || k.seq !== seq;
    this.known.set(id, { obj: record, text: theirsText, raw: current, rev, seq, own: false });
    // A record new here, or moved there, takes its stored place in memory; one changed in place keeps its place.
    const value =
      mine && !movedThere
        ? (ours.map((r) => (r === mine ? record : r)) as Rec[])
        : this.placeByStoredOrder(mine ? ours.filter((r) => r !== mine) : ours, record, seq);
    return { value, dirty: false, lost: false };
  }

  /** Every key the domain is stored under now, with its text: what a rolled-back restore puts back. */
  snapshot(): Map<string, string> {
    const kept = new Map<string, string>();
    const storage = this.storage();
    for (let i = 0; i < storage.length; i += 1) {
      const key = storage.key(i);
      if (key === null || (key !== this.descriptor.storageKey && !this.owns(key))) continue;
      const text = this.read(key);
      if (text !== null) kept.set(key, text);
    }
    return kept;
  }
}

/** An unusable record key that could not be copied aside is not overwritten. */
export class RecordNotKeptError extends Error {
  constructor(
    readonly domainId: string,
    readonly recordId: string,
  ) {
    super(`[persistence] ${domainId}: the stored record ${recordId} could not be read, nor copied aside (storage full); it is not overwritten until a copy is kept`);
    this.name = 'RecordNotKeptError';
  }
}
