// The persistence engine: keeps the dirty set, decides when to write, writes
// dirty domains as envelopes under a journal, restores sets of domains with
// rollback and keeps this window's copies coherent with other windows'.
import type { Emitter } from 'mitt';
import logger from '../../platform/logger';
import { isDesktop } from '../../platform/native';
import { DelayedSave } from '../delayedSave';
import { appEvents, type AppEvents } from '../events';
import { queryCache as sharedQueryCache, type QueryCache } from '../queryCache';
import { AutoBackup } from './autoBackup';
import { domainRegistry, type DomainDescriptor, type DomainRegistry } from './domains';
import { newRev, readStoredDomain, serializeEnvelope, serializationError, type StoredDomain } from './envelope';
import { JournalStore, type PersistenceJournal } from './journal';
import { mergeDomainValues, type MergeResult } from './merge';
import { keepAside } from './quarantine';
import { swapsKeys, writeOver } from './swap';
import { RecordNotKeptError, RecordStore } from './recordStore';
import { domainKeys, domainWrites, readDomain } from './storedDomains';
import { persistenceStatus, type StatusBoard } from './status';

export const FLUSH_DEBOUNCE_MS = 2000;
export const SAFETY_INTERVAL_MS = 60000;

const CONTEXT = 'persistence';

export interface FlushResult {
  ok: boolean;
  /** Domains whose envelopes this flush wrote (also those written before a failure). */
  written: string[];
  error?: string;
}

export type RestoreEntry = readonly [string, unknown];

export interface StoredDomainReport {
  id: string;
  state: 'ok' | 'missing' | 'invalid' | 'unreadable';
}

/** What the engine needs of the Web Locks API (`navigator.locks`). */
export interface FlushLocks {
  request<T>(name: string, options: { signal?: AbortSignal }, run: () => T | Promise<T>): Promise<T>;
}

export interface EngineOptions {
  registry?: DomainRegistry;
  storage?: () => Storage;
  status?: StatusBoard;
  backup?: AutoBackup;
  cache?: QueryCache;
  events?: Emitter<AppEvents>;
  /** The lock every window of the origin writes under; none where the web view has no Web Locks. */
  locks?: () => FlushLocks | null;
}

/** Every window's flush of the domains runs under this one lock. */
export const FLUSH_LOCK_NAME = 'quillstead:persistence:flush';
/** A window that holds the lock this long is not waited for any more (it may hang). */
export const FLUSH_LOCK_WAIT_MS = 3000;
/** How often one write merges afresh when the store refuses its swap, before it writes over what is there. */
const SWAP_ATTEMPTS = 8;

/**
 * Thrown for a domain whose unusable stored text could not be kept aside:
 * writing it would destroy the only copy, so it is not written at all.
 */
export class UnkeptDataError extends Error {
  constructor(readonly domainId: string) {
    super(`[persistence] ${domainId}: its stored data could not be read, nor copied aside (storage full); it is not overwritten until a copy is kept`);
    this.name = 'UnkeptDataError';
  }
}

/**
 * The Web Locks of a plain browser. Chromium's serialise its tabs (their reads
 * can still lag behind another tab's write, which the envelopes' lineage
 * repairs). The desktop program's WebKit can leave a lock held for good when
 * two windows ask at once, so there no lock is taken: its reads are fresh, and
 * its store swaps a domain's key only over the text the write merged from
 * (`compareAndSetItem`), so a write another window made in between is merged
 * instead of overwritten.
 */
function windowLocks(): FlushLocks | null {
  if (isDesktop()) return null;
  try {
    const locks = (globalThis.navigator as (Navigator & { locks?: FlushLocks }) | undefined)?.locks;
    return locks && typeof locks.request === 'function' ? locks : null;
  } catch {
    return null;
  }
}

/** Cached reads that a domain taken over from another window makes stale. */
const CACHE_PATTERNS: Record<string, string[]> = {
  projects: ['stats:*'],
  chapters: ['chapters:*', 'stats:*'],
  acts: ['chapters:*'],
  scenes: ['scenes:*', 'stats:*'],
  'scene-records': ['scenes:*', 'stats:*'],
  codex: ['codex:*', 'stats:*'],
  'codex-custom-types': ['codex-custom-types:*'],
  canvas: ['canvas:*'],
  timeline: ['timeline:*'],
  comments: ['comments:*'],
  sessions: ['stats:*'],
};

/** How many stored texts of a domain a window remembers as possible ancestors. */
const RECENT_STORED_KEPT = 4;

/** What this window's memory last had in common with storage, kept as text. */
type Base = { envelope: string } | { data: string };

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function nextFrame(): Promise<void> {
  return new Promise((resolve) => {
    let done = false;
    const finish = () => {
      if (done) return;
      done = true;
      resolve();
    };
    if (typeof requestAnimationFrame === 'function') requestAnimationFrame(finish);
    // Hidden windows get no animation frames; a restore there must still finish.
    setTimeout(finish, typeof requestAnimationFrame === 'function' ? 50 : 0);
  });
}

export class PersistenceEngine {
  readonly registry: DomainRegistry;
  readonly status: StatusBoard;
  private readonly storage: () => Storage;
  private readonly journal: JournalStore;
  private readonly backup: AutoBackup;
  private readonly cache: QueryCache;
  private readonly events: Emitter<AppEvents>;
  private readonly locks: () => FlushLocks | null;

  private readonly dirty = new Set<string>();
  private readonly getters = new Map<string, () => unknown>();
  private readonly receivers = new Map<string, (value: unknown) => void>();
  /** The stored text this window knows per domain (loaded, or written by it). */
  private readonly seenStored = new Map<string, string | null>();
  /** The `rev` of that stored text (null for a missing key or an envelope without one). */
  private readonly seenRev = new Map<string, string | null>();
  /** The `rev` of this window's latest write of a domain, until another window's write is taken over. */
  private readonly ownWrite = new Map<string, string>();
  /**
   * The last few stored texts this window knew of each domain, by `rev`: when
   * another window overwrites ours without having seen it, the text it did
   * see is the ancestor both started from.
   */
  private readonly recentStored = new Map<string, { rev: string; text: string }[]>();
  /** Unusable stored text that could not be kept aside yet, by domain. */
  private readonly unkept = new Map<string, string>();
  private readonly base = new Map<string, Base>();
  /** Domains whose stored text was unusable at load: memory holds a default. */
  private readonly loadedWithDefault = new Set<string>();
  /** Domains left out of the load at start; each is read at its first use. */
  private readonly notYetRead = new Set<string>();
  /**
   * 2000 ms after the last change, and at the latest 2000 ms after the first
   * one not yet written: data functions called steadily (a title or notes
   * being typed) would otherwise hold every change until the safety interval.
   */
  private readonly debounce = new DelayedSave({ delayMs: FLUSH_DEBOUNCE_MS, run: () => void this.flushDirtyDomains() });
  private uninstallTriggers: (() => void) | null = null;
  private lastFlushFailed = false;
  /** This window's copy of each domain stored one key per record. */
  private readonly recordStores = new Map<string, RecordStore>();

  constructor(options: EngineOptions = {}) {
    this.registry = options.registry ?? domainRegistry;
    this.storage = options.storage ?? (() => localStorage);
    this.status = options.status ?? persistenceStatus;
    this.backup = options.backup ?? new AutoBackup();
    this.cache = options.cache ?? sharedQueryCache;
    this.events = options.events ?? appEvents;
    this.locks = options.locks ?? windowLocks;
    this.journal = new JournalStore(this.storage);
    this.status.idleStatus = () => (this.dirty.size === 0 ? 'saved' : this.lastFlushFailed ? 'error' : 'dirty');
  }

  // ---- registry and memory hooks -------------------------------------------------

  registerDomain(descriptor: DomainDescriptor): void {
    this.registry.register(descriptor);
  }

  getDomainDescriptor(id: string): DomainDescriptor | undefined {
    return this.registry.get(id);
  }

  registerDomainGetter(id: string, getter: () => unknown): void {
    this.getters.set(id, getter);
  }

  /**
   * Lets the engine replace this window's in-memory value of a domain when
   * another window wrote it (or when both windows' changes were merged).
   */
  registerDomainReceiver(id: string, receiver: (value: unknown) => void): void {
    this.receivers.set(id, receiver);
  }

  getDirtyDomains(): string[] {
    return [...this.dirty];
  }

  // ---- loading -------------------------------------------------------------------

  private readRaw(key: string): string | null {
    try {
      return this.storage().getItem(key);
    } catch {
      return null;
    }
  }

  /**
   * Loads every domain, except those named in `readLater`: their values are
   * absent from the result, and `ensureDomainLoaded` reads each (and hands it
   * to its receiver) when it is first needed.
   */
  loadAllDomains(options: { readLater?: readonly string[] } = {}): Record<string, unknown> {
    const later = new Set(options.readLater ?? []);
    const values: Record<string, unknown> = {};
    for (const descriptor of this.registry.list()) {
      if (later.has(descriptor.id)) {
        this.notYetRead.add(descriptor.id);
        continue;
      }
      this.notYetRead.delete(descriptor.id);
      values[descriptor.id] = this.loadDomainNow(descriptor);
    }
    return values;
  }

  /** Reads a domain left for later now; a domain already read is left alone. */
  ensureDomainLoaded(id: string): void {
    if (!this.notYetRead.has(id)) return;
    const descriptor = this.registry.get(id);
    this.notYetRead.delete(id);
    if (!descriptor) return;
    const value = this.loadDomainNow(descriptor);
    this.receivers.get(id)?.(value);
    if (this.loadedWithDefault.has(id)) {
      this.events.emit('persistence:domains-checked', { unreadable: [...this.loadedWithDefault], notKept: [...this.unkept.keys()] });
    }
  }

  private loadDomainNow(descriptor: DomainDescriptor): unknown {
    if (descriptor.storedPerRecord) return this.loadPerRecord(descriptor);
    const raw = this.readRaw(descriptor.storageKey);
    return this.loadOne(descriptor, raw, readStoredDomain(descriptor, raw));
  }

  private recordStoreOf(descriptor: DomainDescriptor): RecordStore {
    let store = this.recordStores.get(descriptor.id);
    if (!store || store.descriptor !== descriptor) {
      store = new RecordStore(descriptor, this.storage);
      this.recordStores.set(descriptor.id, store);
    }
    return store;
  }

  /** Every record of the domain; an unreadable record is kept aside without taking the others with it. */
  private loadPerRecord(descriptor: DomainDescriptor): unknown {
    const { id } = descriptor;
    const loaded = this.recordStoreOf(descriptor).load();
    this.ownWrite.delete(id);
    this.loadedWithDefault.delete(id);
    this.unkept.delete(id);
    if (loaded.legacyUnusableAlone) this.loadedWithDefault.add(id);
    if (loaded.legacyNotKept !== undefined) this.unkept.set(id, loaded.legacyNotKept);
    return loaded.value;
  }

  private loadOne(descriptor: DomainDescriptor, raw: string | null, stored: StoredDomain): unknown {
    const { id } = descriptor;
    this.seenStored.set(id, raw);
    this.seenRev.set(id, stored.kind === 'ok' ? stored.lineage.rev : null);
    if (stored.kind === 'ok') this.rememberStored(id, stored.lineage.rev, raw!);
    this.ownWrite.delete(id);
    this.loadedWithDefault.delete(id);
    this.unkept.delete(id);
    if (stored.kind === 'ok') {
      this.base.set(id, stored.migrated ? { data: JSON.stringify(stored.value) } : { envelope: raw! });
      return stored.value;
    }
    const fallback = descriptor.defaultValue();
    this.base.set(id, { data: JSON.stringify(fallback) });
    if (stored.kind === 'missing') return fallback;

    if (stored.kind === 'unreadable') logger.warn(`${id}: parse error`, CONTEXT, { error: stored.error });
    else logger.warn(`${id}: validation failed, using default`, CONTEXT);
    this.loadedWithDefault.add(id);
    // The next change of this domain would overwrite the only copy; keep it first.
    const keptUnder = keepAside(`domain:${id}`, stored.raw);
    if (keptUnder) logger.warn(`${id}: unreadable stored data kept under ${keptUnder}`, CONTEXT, { key: keptUnder });
    else this.unkept.set(id, stored.raw);
    return fallback;
  }

  /** Which domains failed to load their stored text at start (memory holds defaults). */
  domainsLoadedWithDefault(): string[] {
    return [...this.loadedWithDefault];
  }

  /** Domains whose unusable stored text is not kept aside yet: they are not written. */
  domainsNotKeptAside(): string[] {
    return [...this.unkept.keys()];
  }

  /** The unusable stored text of a domain that could not be kept aside (memory holds the only copy). */
  notKeptText(id: string): string | undefined {
    return this.unkept.get(id);
  }

  /**
   * Reads the domains that failed to load once more (another window may have
   * written them since, or a copy can now be kept aside); a domain now readable
   * is handed to its receiver. Answers the domains that still could not be read.
   */
  retryUnreadableDomains(): string[] {
    for (const id of [...this.loadedWithDefault]) {
      const descriptor = this.registry.get(id);
      if (!descriptor) continue;
      const raw = this.readRaw(descriptor.storageKey);
      const stored = descriptor.storedPerRecord ? readDomain(descriptor, this.storage()) : readStoredDomain(descriptor, raw);
      if (stored.kind === 'ok') {
        // Changes made meanwhile went into the default: keep them on top of what is stored.
        const getter = this.getters.get(id);
        const value = this.dirty.has(id) && getter ? this.merge(descriptor, getter(), stored.value) : stored.value;
        if (descriptor.storedPerRecord) this.loadPerRecord(descriptor);
        else this.loadOne(descriptor, raw, stored);
        this.receivers.get(id)?.(value);
        for (const pattern of CACHE_PATTERNS[id] ?? []) this.cache.invalidateByPattern(pattern);
        logger.info(`${id}: stored data read on retry`, CONTEXT);
      } else if (stored.kind !== 'missing') {
        this.keepUnreadableFirst(id, false);
      }
    }
    this.events.emit('persistence:domains-checked', { unreadable: [...this.loadedWithDefault], notKept: [...this.unkept.keys()] });
    return [...this.loadedWithDefault];
  }

  /**
   * Copies the unusable stored text of a domain aside when that has not
   * happened yet. With `refuse`, a copy that still fails stops the write.
   */
  private keepUnreadableFirst(id: string, refuse = true): void {
    const raw = this.unkept.get(id);
    if (raw === undefined) return;
    const descriptor = this.registry.get(id);
    const keptUnder = descriptor?.storedPerRecord
      ? this.recordStoreOf(descriptor).keepLegacyAside(raw) && `domain:${id}`
      : keepAside(`domain:${id}`, raw);
    if (keptUnder) {
      this.unkept.delete(id);
      logger.warn(`${id}: unreadable stored data kept under ${keptUnder}`, CONTEXT, { key: keptUnder });
      this.events.emit('persistence:domains-checked', { unreadable: [...this.loadedWithDefault], notKept: [...this.unkept.keys()] });
      return;
    }
    if (refuse) throw new UnkeptDataError(id);
  }

  checkStoredDomains(): StoredDomainReport[] {
    return this.registry.list().map((descriptor) => {
      const stored = readDomain(descriptor, this.storage());
      return { id: descriptor.id, state: stored.kind };
    });
  }

  // ---- dirty marks and timers --------------------------------------------------------

  markDomainDirty(id: string): void {
    this.dirty.add(id);
    const current = this.status.current;
    if (current === 'saved' || current === 'error') this.status.set('dirty');
  }

  scheduleFlush(): void {
    this.debounce.changed();
  }

  private cancelDebounce(): void {
    this.debounce.cancel();
  }

  // ---- writing -------------------------------------------------------------------

  /**
   * Resolves with the outcome; a failed flush is never reported as success.
   * Every window writes under one lock, so the re-read of another window's
   * write and the write that folds it in cannot interleave with that window's
   * flush. The write itself is synchronous.
   */
  async flushDirtyDomains(): Promise<FlushResult> {
    if (this.dirty.size === 0) return { ok: true, written: [] };
    const locks = this.locks();
    return locks ? this.underFlushLock(locks, () => this.flushNow()) : this.flushNow();
  }

  async persistenceFlushSync(): Promise<FlushResult> {
    this.cancelDebounce();
    return this.flushDirtyDomains();
  }

  private async underFlushLock<T>(locks: FlushLocks, run: () => T): Promise<T> {
    const waited = new AbortController();
    const timer = setTimeout(() => waited.abort(), FLUSH_LOCK_WAIT_MS);
    try {
      return await locks.request(FLUSH_LOCK_NAME, { signal: waited.signal }, run);
    } catch (error) {
      if (!waited.signal.aborted) throw error;
      // A window that holds the lock this long is stuck; the re-read still merges.
      logger.warn('flush lock not granted in time; writing without it', CONTEXT);
      return run();
    } finally {
      clearTimeout(timer);
    }
  }

  /** Writes now, without waiting for the lock (a window being unloaded cannot wait). */
  flushNow(): FlushResult {
    if (this.dirty.size === 0) return { ok: true, written: [] };
    const ids = [...this.dirty];
    const startedAt = new Date().toISOString();
    this.status.set('saving');
    this.journal.begin({ startedAt, domains: ids, status: 'pending' });
    const written: string[] = [];
    const refused: Error[] = [];
    try {
      for (const id of ids) {
        try {
          this.saveDomain(id);
          written.push(id);
        } catch (error) {
          // That domain alone is held back; the others are still written.
          if (!(error instanceof UnkeptDataError) && !(error instanceof RecordNotKeptError)) throw error;
          refused.push(error);
        }
      }
    } catch (error) {
      return this.flushFailed(ids, startedAt, messageOf(error), written);
    }
    if (refused.length > 0) {
      for (const id of written) this.dirty.delete(id);
      return this.flushFailed(ids, startedAt, refused.map((e) => e.message).join('; '), written);
    }
    for (const id of ids) this.dirty.delete(id);
    this.journal.end();
    this.lastFlushFailed = false;
    this.status.setFlushError(null);
    this.status.set(this.dirty.size === 0 ? 'saved' : 'dirty');
    void this.backup.countFlush();
    return { ok: true, written };
  }

  private flushFailed(ids: string[], startedAt: string, msg: string, written: string[]): FlushResult {
    if (!this.journal.fail({ startedAt, domains: ids, status: 'failed', error: msg })) {
      logger.error('flush failed and the journal could not be written', CONTEXT, { msg });
    }
    this.lastFlushFailed = true;
    this.status.setFlushError(msg);
    this.status.set('error');
    logger.error('flush failed', CONTEXT, { msg });
    return { ok: false, written, error: msg };
  }

  saveDomain(id: string): void {
    const descriptor = this.registry.get(id);
    if (!descriptor) {
      logger.warn(`saveDomain: unknown domain "${id}"`, CONTEXT);
      return;
    }
    const getter = this.getters.get(id);
    if (!getter) {
      logger.warn(`saveDomain: no getter for "${id}"`, CONTEXT);
      return;
    }
    const ours = getter();
    if (!descriptor.validate(ours)) {
      throw new Error(`[persistence] ${id}: pre-write validation failed — refusing to write corrupt data`);
    }
    this.keepUnreadableFirst(id);
    if (descriptor.storedPerRecord) return this.savePerRecord(descriptor, ours as unknown[]);
    let merged = this.withForeignChanges(descriptor, ours);
    let rev = newRev();
    let envelope = serializeEnvelope(descriptor, merged.value, new Date().toISOString(), { rev, parent: merged.parent });
    // Another window may write between this read and this write: where the
    // store can swap a key only over the text that was read, a refused swap
    // merges what the other window wrote and tries again.
    for (let attempt = 1; !this.writeOver(descriptor.storageKey, merged.read, envelope.text); attempt += 1) {
      if (attempt >= SWAP_ATTEMPTS) {
        logger.warn(`${id}: the stored copy kept changing under this write; writing over it`, CONTEXT);
        this.storage().setItem(descriptor.storageKey, envelope.text);
        break;
      }
      merged = this.withForeignChanges(descriptor, this.afterRefusedSwap(id) ?? ours);
      rev = newRev();
      envelope = serializeEnvelope(descriptor, merged.value, new Date().toISOString(), { rev, parent: merged.parent });
    }
    const { text, dataText } = envelope;
    const { baseAfter } = merged;
    this.seenStored.set(id, text);
    this.seenRev.set(id, rev);
    this.ownWrite.set(id, rev);
    this.rememberStored(id, rev, text);
    this.base.set(id, baseAfter === 'written' ? { data: dataText } : baseAfter);
  }

  /**
   * Writes `text` over the stored text `read` (undefined: nothing was read, so
   * nothing to hold the write to). Answers false when the store refused
   * because the key holds something else now; a store without compare-and-set
   * always writes.
   */
  private writeOver(key: string, read: string | null | undefined, text: string): boolean {
    if (read !== undefined) return writeOver(this.storage(), key, read, text);
    this.storage().setItem(key, text);
    return true;
  }

  /**
   * Our side of the merge after a refused swap: memory, which took the refused
   * merge (the envelopes' lineage then merges the newer write from the text
   * that merge read), or null where memory could not follow.
   */
  private afterRefusedSwap(id: string): unknown {
    const getter = this.getters.get(id);
    return this.receivers.has(id) && getter ? getter() : null;
  }

  private savePerRecord(descriptor: DomainDescriptor, ours: unknown[]): void {
    const revived = this.recordStoreOf(descriptor).save(ours);
    if (revived.length === 0) return;
    this.receivers.get(descriptor.id)?.([...ours, ...revived]);
    for (const pattern of CACHE_PATTERNS[descriptor.id] ?? []) this.cache.invalidateByPattern(pattern);
  }

  // ---- windows sharing one storage -------------------------------------------------

  private baseValue(id: string): unknown {
    const base = this.base.get(id);
    if (!base) return undefined;
    try {
      return 'envelope' in base ? (JSON.parse(base.envelope) as { data?: unknown }).data : JSON.parse(base.data);
    } catch {
      return undefined;
    }
  }

  private keepConflicts(id: string, merged: MergeResult): void {
    if (merged.conflicts.length === 0) return;
    const keptUnder = keepAside(`conflict:${id}`, JSON.stringify(merged.conflicts));
    logger.warn(
      `${id}: another window changed the same records; its versions are kept under ${keptUnder ?? '(nowhere: storage full)'}`,
      CONTEXT,
      { key: keptUnder, count: merged.conflicts.length },
    );
  }

  private merge(descriptor: DomainDescriptor, ours: unknown, theirs: unknown): unknown {
    const merged = mergeDomainValues(descriptor.shape, this.baseValue(descriptor.id), ours, theirs);
    if (!descriptor.validate(merged.value)) {
      this.keepConflicts(descriptor.id, { value: ours, conflicts: [theirs] });
      return ours;
    }
    this.keepConflicts(descriptor.id, merged);
    return merged.value;
  }

  /**
   * Before overwriting a domain, folds in what another window stored since this
   * window last read or wrote it (its storage event may not have arrived yet).
   * Answers the value to write, the stored text it replaces and that text's `rev`.
   */
  private withForeignChanges(
    descriptor: DomainDescriptor,
    ours: unknown,
  ): { value: unknown; baseAfter: 'written' | Base; parent: string | null; read?: string | null } {
    const { id } = descriptor;
    if (!this.seenStored.has(id)) return { value: ours, baseAfter: 'written', parent: null };
    const current = this.readRaw(descriptor.storageKey);
    if (current === this.seenStored.get(id)) return { value: ours, baseAfter: 'written', parent: this.seenRev.get(id) ?? null, read: current };
    const theirs = readStoredDomain(descriptor, current);
    if (theirs.kind !== 'ok') {
      // Unusable text another window left: kept aside first, or not overwritten.
      if (theirs.kind !== 'missing' && !keepAside(`domain:${id}`, theirs.raw)) {
        this.unkept.set(id, theirs.raw);
        throw new UnkeptDataError(id);
      }
      return { value: ours, baseAfter: 'written', parent: null, read: current };
    }
    // A window that wrote without seeing our last write started from its own
    // parent: that is what both sides changed from, not our last write.
    // Over a store that swaps keys, every stored write holds what was stored before it.
    const blind = !swapsKeys(this.storage()) && theirs.lineage.parent !== (this.seenRev.get(id) ?? null);
    const value = blind
      ? this.mergeOnto(descriptor, this.storedTextOf(id, theirs.lineage.parent), ours, theirs.value)
      : this.merge(descriptor, ours, theirs.value);
    logger.info(`${id}: merged with changes written by another window`, CONTEXT);
    const parent = theirs.lineage.rev;
    if (parent) this.rememberStored(id, parent, current!);
    const receiver = this.receivers.get(id);
    if (receiver) {
      receiver(value);
      return { value, baseAfter: 'written', parent, read: current };
    }
    // Memory still holds only our side, so later merges must start from it.
    return { value, baseAfter: { data: JSON.stringify(ours) }, parent, read: current };
  }

  /**
   * Handles another window's write of a domain (the `storage` event). Where
   * that window wrote without having seen this window's latest write (a web
   * view whose windows see each other's writes late, so even the lock does not
   * help), the other window's value replaced ours in storage: our changes are
   * merged back onto it and written again. Only the window whose write was
   * replaced does this, so the two never take turns undoing each other.
   */
  takeOverForeignWrite(storageKey: string): void {
    const descriptor = this.registry.byStorageKey(storageKey);
    if (!descriptor) return;
    const { id } = descriptor;
    const receiver = this.receivers.get(id);
    // Without a receiver memory cannot follow; the merge then happens at write time.
    if (!receiver) return;
    if (descriptor.storedPerRecord) return this.takeOverForeignRecord(descriptor, storageKey, receiver);
    const current = this.readRaw(storageKey);
    if (current === this.seenStored.get(id)) return;
    const theirs = readStoredDomain(descriptor, current);
    // A removed key (a rolled-back restore) or unusable text is not taken over.
    if (theirs.kind !== 'ok') return;

    const own = this.ownWrite.get(id);
    // Over a store that swaps keys no write replaces one its writer did not see,
    // even when the other window wrote more than once since ours.
    const lost = !swapsKeys(this.storage()) && own !== undefined && own === this.seenRev.get(id) && theirs.lineage.parent !== own;
    const wasDirty = this.dirty.has(id);
    const getter = this.getters.get(id);
    let value = theirs.value;
    if (lost && getter) value = this.mergeOnto(descriptor, this.storedTextOf(id, theirs.lineage.parent), getter(), theirs.value);
    else if (wasDirty && getter) value = this.merge(descriptor, getter(), theirs.value);
    // A domain not read yet is read here, as the other window left it.
    this.notYetRead.delete(id);
    receiver(value);
    this.seenStored.set(id, current);
    this.seenRev.set(id, theirs.lineage.rev);
    if (theirs.lineage.rev) this.rememberStored(id, theirs.lineage.rev, current!);
    this.ownWrite.delete(id);
    this.base.set(id, { envelope: current! });
    if (this.loadedWithDefault.delete(id)) logger.info(`${id}: valid data taken over from another window`, CONTEXT);
    for (const pattern of CACHE_PATTERNS[id] ?? []) this.cache.invalidateByPattern(pattern);
    const restore = lost && JSON.stringify(value) !== JSON.stringify(theirs.value);
    if (restore) {
      logger.warn(`${id}: another window overwrote this window's write without seeing it; writing both again`, CONTEXT);
      this.markDomainDirty(id);
    }
    this.events.emit('persistence:domain-adopted', { domainId: id, merged: wasDirty || restore });
    // A write the writer was told is stored goes back at once; unsaved changes wait for the delay.
    if (restore) void this.flushDirtyDomains();
    else if (wasDirty) this.scheduleFlush();
  }

  /** Another window's write of one record key (see RecordStore.takeOver). */
  private takeOverForeignRecord(descriptor: DomainDescriptor, storageKey: string, receiver: (value: unknown) => void): void {
    const { id } = descriptor;
    const store = this.recordStoreOf(descriptor);
    // The old whole-list key changes only in a migration.
    if (!store.owns(storageKey)) return;
    // A domain not read yet is read now, every record as the other windows left it.
    if (this.notYetRead.has(id)) {
      this.ensureDomainLoaded(id);
      for (const pattern of CACHE_PATTERNS[id] ?? []) this.cache.invalidateByPattern(pattern);
      this.events.emit('persistence:domain-adopted', { domainId: id, merged: false });
      return;
    }
    const getter = this.getters.get(id);
    const ours = getter ? getter() : [];
    const outcome = store.takeOver(storageKey, Array.isArray(ours) ? ours : []);
    if (!outcome) return;
    if (outcome.value) receiver(outcome.value);
    for (const pattern of CACHE_PATTERNS[id] ?? []) this.cache.invalidateByPattern(pattern);
    if (outcome.dirty) this.markDomainDirty(id);
    this.events.emit('persistence:domain-adopted', { domainId: id, merged: outcome.dirty });
    if (outcome.lost) void this.flushDirtyDomains();
    else if (outcome.dirty) this.scheduleFlush();
  }

  private rememberStored(id: string, rev: string | null, text: string): void {
    if (!rev) return;
    const list = (this.recentStored.get(id) ?? []).filter((entry) => entry.rev !== rev);
    list.push({ rev, text });
    this.recentStored.set(id, list.slice(-RECENT_STORED_KEPT));
  }

  private storedTextOf(id: string, rev: string | null): string | null {
    return (rev && this.recentStored.get(id)?.find((entry) => entry.rev === rev)?.text) || null;
  }

  /**
   * Merges `ours` and `theirs` from the ancestor stored as `ancestorText`. An
   * unknown ancestor merges as a union: a record deleted here may come back,
   * but nothing either window wrote is lost.
   */
  private mergeOnto(descriptor: DomainDescriptor, ancestorText: string | null, ours: unknown, theirs: unknown): unknown {
    const ancestor = readStoredDomain(descriptor, ancestorText);
    const base = ancestor.kind === 'ok' ? ancestor.value : undefined;
    const merged = mergeDomainValues(descriptor.shape, base, ours, theirs);
    if (!descriptor.validate(merged.value)) {
      this.keepConflicts(descriptor.id, { value: ours, conflicts: [theirs] });
      return ours;
    }
    this.keepConflicts(descriptor.id, merged);
    return merged.value;
  }

  // ---- restore -------------------------------------------------------------------

  private prepareRestore(entries: readonly RestoreEntry[]) {
    const prepared: { descriptor: DomainDescriptor; value: unknown; previous: Map<string, string> }[] = [];
    for (const [id, value] of entries) {
      const descriptor = this.registry.get(id);
      if (!descriptor) throw new Error(`[persistence] restore: unknown domain "${id}"`);
      if (!descriptor.validate(value)) throw new Error(`[persistence] restore: ${id} validation failed`);
    }
    for (const [id, value] of entries) {
      const descriptor = this.registry.get(id)!;
      prepared.push({ descriptor, value, previous: this.storedKeysOf(descriptor) });
    }
    return prepared;
  }

  /** Every key of the domain with its text now. */
  private storedKeysOf(descriptor: DomainDescriptor): Map<string, string> {
    if (descriptor.storedPerRecord) return this.recordStoreOf(descriptor).snapshot();
    const raw = this.readRaw(descriptor.storageKey);
    return new Map(raw === null ? [] : [[descriptor.storageKey, raw]]);
  }

  /** Writes a restored domain: its keys set, its keys not in the new value removed. */
  private writeRestored(writes: { set: Record<string, string>; remove: string[] }): void {
    for (const [key, text] of Object.entries(writes.set)) this.storage().setItem(key, text);
    for (const key of writes.remove) if (!(key in writes.set)) this.storage().removeItem(key);
  }

  private rollbackRestore(
    prepared: { descriptor: DomainDescriptor; previous: Map<string, string> }[],
    dirtyBefore: string[],
    error: unknown,
    startedAt: string,
  ): never {
    for (const { descriptor, previous } of prepared) {
      let keysNow: string[] = [descriptor.storageKey];
      try {
        keysNow = domainKeys(descriptor, this.storage());
      } catch {
        // Put back what can be put back.
      }
      for (const key of new Set([...keysNow, ...previous.keys()])) {
        try {
          const text = previous.get(key);
          if (text === undefined) this.storage().removeItem(key);
          else if (this.readRaw(key) !== text) this.storage().setItem(key, text);
        } catch (err) {
          logger.error('restore rollback failed for domain key', CONTEXT, { key, err });
        }
      }
    }
    // The unsaved changes of this window are still in memory; they keep their marks.
    for (const id of dirtyBefore) this.dirty.add(id);
    const msg = messageOf(error);
    this.journal.fail({ startedAt, domains: prepared.map((p) => p.descriptor.id), status: 'failed', error: msg });
    this.lastFlushFailed = true;
    this.status.setFlushError(msg);
    this.status.set('error');
    logger.error('restore failed; rolled back persisted domains', CONTEXT, { msg });
    throw error;
  }

  private finishRestore(): void {
    this.journal.end();
    this.lastFlushFailed = false;
    this.status.setFlushError(null);
    this.status.set(this.dirty.size === 0 ? 'saved' : 'dirty');
    // Changes outside the restored domains are real edits; let them be written.
    if (this.dirty.size > 0) this.scheduleFlush();
  }

  /**
   * Writes whole domains from a backup. Memory is left as it was (the caller
   * reloads); the remembered stored text stays the pre-restore one, so a stale
   * write from this window before that reload merges instead of undoing it.
   */
  restoreDomains(entries: readonly RestoreEntry[]): void {
    this.cancelDebounce();
    const prepared = this.prepareRestore(entries);
    const dirtyBefore = [...this.dirty];
    const startedAt = new Date().toISOString();
    this.status.set('saving');
    this.journal.begin({ startedAt, domains: prepared.map((p) => p.descriptor.id), status: 'pending' });
    try {
      const savedAt = new Date().toISOString();
      for (const { descriptor, value } of prepared) {
        this.writeRestored(domainWrites(descriptor, value, savedAt, this.storage()));
        this.dirty.delete(descriptor.id);
      }
    } catch (error) {
      this.rollbackRestore(prepared, dirtyBefore, error, startedAt);
    }
    this.finishRestore();
  }

  async restoreDomainsWithProgress(
    entries: readonly RestoreEntry[],
    options: { onProgress?: (fraction: number) => void } = {},
  ): Promise<void> {
    this.cancelDebounce();
    const prepared = this.prepareRestore(entries);
    const dirtyBefore = [...this.dirty];
    const startedAt = new Date().toISOString();
    this.status.set('saving');
    this.journal.begin({ startedAt, domains: prepared.map((p) => p.descriptor.id), status: 'pending' });
    try {
      const savedAt = new Date().toISOString();
      const writes: ReturnType<typeof domainWrites>[] = [];
      for (const [i, { descriptor, value }] of prepared.entries()) {
        writes.push(domainWrites(descriptor, value, savedAt, this.storage()));
        options.onProgress?.(((i + 1) / prepared.length) * 0.9);
        await nextFrame();
      }
      prepared.forEach(({ descriptor }, i) => {
        this.writeRestored(writes[i]);
        this.dirty.delete(descriptor.id);
      });
      options.onProgress?.(1);
    } catch (error) {
      this.rollbackRestore(prepared, dirtyBefore, error, startedAt);
    }
    this.finishRestore();
  }

  // ---- journal -------------------------------------------------------------------

  readPersistenceJournal(): PersistenceJournal | null {
    return this.journal.read();
  }

  discardPersistenceJournal(): void {
    this.journal.discard();
  }

  /**
   * A journal found at start means the last write did not finish: "failed" was
   * reported then, "pending" means the window died during the write.
   */
  detectInterruptedSave(): PersistenceJournal | null {
    return this.journal.read();
  }

  /**
   * Rewrites from memory the domains the journal names. A domain whose stored
   * text could not be read holds only its default in memory; writing that would
   * replace the writer's data, so it is skipped.
   */
  async recoverFromJournal(): Promise<boolean> {
    const journal = this.journal.read();
    if (!journal) return true;
    try {
      for (const id of journal.domains) {
        // Whether its stored text is usable is known only once it is read.
        this.ensureDomainLoaded(id);
        if (this.loadedWithDefault.has(id)) {
          logger.warn(`${id}: not rewritten on recovery (its stored data could not be read)`, CONTEXT);
          continue;
        }
        this.saveDomain(id);
      }
      this.journal.discard();
      return true;
    } catch (error) {
      logger.error('recovery failed', CONTEXT, { error });
      return false;
    }
  }

  // ---- triggers --------------------------------------------------------------------

  /** Writes at once on the first run, when no projects key exists yet. */
  async flushIfFirstRun(): Promise<FlushResult | null> {
    if (this.readRaw(this.registry.get('projects')?.storageKey ?? 'quillstead:db:projects') !== null) return null;
    return this.persistenceFlushSync();
  }

  /**
   * The safety interval, the hidden-window and unload flushes and the
   * cross-window listener. Installed once per window; returns the uninstaller.
   */
  installFlushTriggers(target: Window = window): () => void {
    if (this.uninstallTriggers) return this.uninstallTriggers;
    const flushIfDirty = () => {
      if (this.dirty.size > 0) void this.flushDirtyDomains();
    };
    // A page being unloaded runs no more tasks: a lock granted later would
    // never write, so this flush writes at once (the re-read still merges).
    const flushBeforeUnload = () => void this.flushNow();
    const interval = setInterval(flushIfDirty, SAFETY_INTERVAL_MS);
    const onVisibility = () => {
      if (target.document.visibilityState === 'hidden') flushIfDirty();
    };
    const onStorage = (event: StorageEvent) => {
      if (event.key === null) return;
      try {
        if (event.storageArea && event.storageArea !== this.storage()) return;
      } catch {
        return;
      }
      this.takeOverForeignWrite(event.key);
    };
    target.document.addEventListener('visibilitychange', onVisibility);
    target.addEventListener('pagehide', flushBeforeUnload);
    target.addEventListener('storage', onStorage);
    this.uninstallTriggers = () => {
      clearInterval(interval);
      target.document.removeEventListener('visibilitychange', onVisibility);
      target.removeEventListener('pagehide', flushBeforeUnload);
      target.removeEventListener('storage', onStorage);
      this.uninstallTriggers = null;
    };
    return this.uninstallTriggers;
  }

  /** Stops timers and listeners (tests, a window being torn down). */
  dispose(): void {
    this.cancelDebounce();
    this.uninstallTriggers?.();
  }
}

export { serializationError };
