// The persistence engine: keeps the dirty set, decides when to write, writes
// dirty domains as envelopes under a journal, restores sets of domains with
// rollback and keeps this window's copies coherent with other windows'.
// Loading, merging other windows' writes, restore and journal recovery live in
// their own modules; the engine holds the state they share and wires them up.
import type { Emitter } from 'mitt';
import logger from '../../platform/logger';
import { DelayedSave } from '../delayedSave';
import { appEvents, type AppEvents } from '../events';
import { queryCache as sharedQueryCache, type QueryCache } from '../queryCache';
import { AutoBackup } from './autoBackup';
import { DomainLoading, type StoredDomainReport } from './domainLoading';
import { DomainRestore, type RestoreEntry } from './domainRestore';
import { domainRegistry, type DomainDescriptor, type DomainRegistry } from './domains';
import { CONTEXT, invalidateCachedReads, messageOf, readRaw, UnkeptDataError, type EngineState } from './engineState';
import { newRev, readStoredDomain, serializeEnvelope, serializationError } from './envelope';
import { underFlushLock, windowLocks, type FlushLocks } from './flushLock';
import { ForeignWrites } from './foreignWrites';
import { JournalStore, type PersistenceJournal } from './journal';
import { JournalRecovery } from './journalRecovery';
import { writeOver } from './swap';
import { RecordNotKeptError, RecordStore } from './recordStore';
import { StoredLedger } from './storedLedger';
import { persistenceStatus, type StatusBoard } from './status';

export { FLUSH_LOCK_NAME, FLUSH_LOCK_WAIT_MS, type FlushLocks } from './flushLock';
export { UnkeptDataError } from './engineState';
export type { RestoreEntry } from './domainRestore';
export type { StoredDomainReport } from './domainLoading';

export const FLUSH_DEBOUNCE_MS = 2000;
export const SAFETY_INTERVAL_MS = 60000;

export interface FlushResult {
  ok: boolean;
  /** Domains whose envelopes this flush wrote (also those written before a failure). */
  written: string[];
  error?: string;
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

/** How often one write merges afresh when the store refuses its swap, before it writes over what is there. */
const SWAP_ATTEMPTS = 8;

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
  private readonly ledger = new StoredLedger();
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

  private readonly loading: DomainLoading;
  private readonly foreign: ForeignWrites;
  private readonly restore: DomainRestore;
  private readonly recovery: JournalRecovery;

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

    const state: EngineState = {
      registry: this.registry,
      storage: this.storage,
      cache: this.cache,
      events: this.events,
      dirty: this.dirty,
      getters: this.getters,
      receivers: this.receivers,
      ledger: this.ledger,
      unkept: new Map(),
      loadedWithDefault: new Set(),
      notYetRead: new Set(),
      recordStoreOf: (descriptor) => this.recordStoreOf(descriptor),
    };
    this.foreign = new ForeignWrites(state, {
      markDomainDirty: (id) => this.markDomainDirty(id),
      scheduleFlush: () => this.scheduleFlush(),
      flushDirtyDomains: () => this.flushDirtyDomains(),
      ensureDomainLoaded: (id) => this.ensureDomainLoaded(id),
    });
    this.loading = new DomainLoading(state, (descriptor, ours, theirs) => this.foreign.merge(descriptor, ours, theirs));
    this.restore = new DomainRestore(state, this.journal, this.status, {
      cancelDebounce: () => this.cancelDebounce(),
      scheduleFlush: () => this.scheduleFlush(),
      setLastFlushFailed: (failed) => {
        this.lastFlushFailed = failed;
      },
    });
    this.recovery = new JournalRecovery(this.journal, state, {
      ensureDomainLoaded: (id) => this.ensureDomainLoaded(id),
      saveDomain: (id) => this.saveDomain(id),
    });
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

  private recordStoreOf(descriptor: DomainDescriptor): RecordStore {
    let store = this.recordStores.get(descriptor.id);
    if (!store || store.descriptor !== descriptor) {
      store = new RecordStore(descriptor, this.storage);
      this.recordStores.set(descriptor.id, store);
    }
    return store;
  }

  // ---- loading (domainLoading.ts) ------------------------------------------------

  /** Loads every domain, except those named in `readLater` (each read at its first use). */
  loadAllDomains(options: { readLater?: readonly string[] } = {}): Record<string, unknown> {
    return this.loading.loadAllDomains(options);
  }

  /** Reads a domain left for later now; a domain already read is left alone. */
  ensureDomainLoaded(id: string): void {
    this.loading.ensureDomainLoaded(id);
  }

  /** Which domains failed to load their stored text at start (memory holds defaults). */
  domainsLoadedWithDefault(): string[] {
    return this.loading.domainsLoadedWithDefault();
  }

  /** Domains whose unusable stored text is not kept aside yet: they are not written. */
  domainsNotKeptAside(): string[] {
    return this.loading.domainsNotKeptAside();
  }

  /** The unusable stored text of a domain that could not be kept aside (memory holds the only copy). */
  notKeptText(id: string): string | undefined {
    return this.loading.notKeptText(id);
  }

  /** Reads the domains that failed to load once more; answers those that still could not be read. */
  retryUnreadableDomains(): string[] {
    return this.loading.retryUnreadableDomains();
  }

  checkStoredDomains(): StoredDomainReport[] {
    return this.loading.checkStoredDomains();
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
    return locks ? underFlushLock(locks, () => this.flushNow()) : this.flushNow();
  }

  async persistenceFlushSync(): Promise<FlushResult> {
    this.cancelDebounce();
    return this.flushDirtyDomains();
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
    this.loading.keepUnreadableFirst(id);
    if (descriptor.storedPerRecord) return this.savePerRecord(descriptor, ours as unknown[]);
    let merged = this.foreign.withForeignChanges(descriptor, ours);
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
      merged = this.foreign.withForeignChanges(descriptor, this.afterRefusedSwap(descriptor, merged.read) ?? ours);
      rev = newRev();
      envelope = serializeEnvelope(descriptor, merged.value, new Date().toISOString(), { rev, parent: merged.parent });
    }
    const { text, dataText } = envelope;
    const { baseAfter } = merged;
    this.ledger.seenStored.set(id, text);
    this.ledger.seenRev.set(id, rev);
    this.ledger.ownWrite.set(id, rev);
    this.ledger.rememberStored(id, rev, text);
    this.ledger.base.set(id, baseAfter === 'written' ? { data: dataText } : baseAfter);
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
   * merge, or null where memory could not follow. Memory then holds the text
   * that merge read, so that text is what memory and storage last had in
   * common: the next merge starts from it, or it would take the other
   * window's changes in it for ours.
   */
  private afterRefusedSwap(descriptor: DomainDescriptor, read: string | null | undefined): unknown {
    const { id } = descriptor;
    const getter = this.getters.get(id);
    if (!this.receivers.has(id) || !getter) return null;
    if (typeof read === 'string' && read !== this.ledger.seenStored.get(id)) {
      const stored = readStoredDomain(descriptor, read);
      if (stored.kind === 'ok') {
        this.ledger.seenStored.set(id, read);
        this.ledger.seenRev.set(id, stored.lineage.rev);
        this.ledger.base.set(id, { envelope: read });
      }
    }
    return getter();
  }

  private savePerRecord(descriptor: DomainDescriptor, ours: unknown[]): void {
    const store = this.recordStoreOf(descriptor);
    const revived = store.save(ours);
    if (revived.length === 0) return;
    this.receivers.get(descriptor.id)?.(store.withRevived(ours, revived));
    invalidateCachedReads(this.cache, descriptor.id);
  }

  // ---- windows sharing one storage (foreignWrites.ts) ------------------------------

  /** Handles another window's write of a domain (the `storage` event). */
  takeOverForeignWrite(storageKey: string): void {
    this.foreign.takeOverForeignWrite(storageKey);
  }

  // ---- restore (domainRestore.ts) ------------------------------------------------

  /** Writes whole domains from a backup; memory is left as it was (the caller reloads). */
  restoreDomains(entries: readonly RestoreEntry[]): void {
    this.restore.restoreDomains(entries);
  }

  async restoreDomainsWithProgress(
    entries: readonly RestoreEntry[],
    options: { onProgress?: (fraction: number) => void } = {},
  ): Promise<void> {
    return this.restore.restoreDomainsWithProgress(entries, options);
  }

  // ---- journal (journalRecovery.ts) ----------------------------------------------

  readPersistenceJournal(): PersistenceJournal | null {
    return this.recovery.readPersistenceJournal();
  }

  discardPersistenceJournal(): void {
    this.recovery.discardPersistenceJournal();
  }

  /** A journal found at start means the last write did not finish. */
  detectInterruptedSave(): PersistenceJournal | null {
    return this.recovery.detectInterruptedSave();
  }

  /** Rewrites from memory the domains the journal names (not those that could not be read). */
  async recoverFromJournal(): Promise<boolean> {
    return this.recovery.recoverFromJournal();
  }

  // ---- triggers --------------------------------------------------------------------

  /** Writes at once on the first run, when no projects key exists yet. */
  async flushIfFirstRun(): Promise<FlushResult | null> {
    if (readRaw(this.storage, this.registry.get('projects')?.storageKey ?? 'quillstead:db:projects') !== null) return null;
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
