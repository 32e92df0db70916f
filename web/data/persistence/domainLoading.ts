// Reading the domains: all at start (some left for their first use), the
// domains whose stored text was unusable kept aside and read again on retry,
// and a check of what is stored.
import logger from '../../platform/logger';
import type { DomainDescriptor } from './domains';
import { readStoredDomain, type StoredDomain } from './envelope';
import { CONTEXT, invalidateCachedReads, readRaw, UnkeptDataError, type EngineState } from './engineState';
import { keepAside } from './quarantine';
import { readDomain } from './storedDomains';

export interface StoredDomainReport {
  id: string;
  state: 'ok' | 'missing' | 'invalid' | 'unreadable';
}

type LoadingState = Pick<
  EngineState,
  'registry' | 'storage' | 'cache' | 'events' | 'dirty' | 'getters' | 'receivers' | 'ledger' | 'unkept' | 'loadedWithDefault' | 'notYetRead' | 'recordStoreOf'
>;

/** How a domain read again folds in the changes made to its default meanwhile. */
type Merge = (descriptor: DomainDescriptor, ours: unknown, theirs: unknown) => unknown;

export class DomainLoading {
  constructor(
    private readonly state: LoadingState,
    private readonly merge: Merge,
  ) {}

  /**
   * Loads every domain, except those named in `readLater`: their values are
   * absent from the result, and `ensureDomainLoaded` reads each (and hands it
   * to its receiver) when it is first needed.
   */
  loadAllDomains(options: { readLater?: readonly string[] } = {}): Record<string, unknown> {
    const later = new Set(options.readLater ?? []);
    const values: Record<string, unknown> = {};
    for (const descriptor of this.state.registry.list()) {
      if (later.has(descriptor.id)) {
        this.state.notYetRead.add(descriptor.id);
        continue;
      }
      this.state.notYetRead.delete(descriptor.id);
      values[descriptor.id] = this.loadDomainNow(descriptor);
    }
    return values;
  }

  /** Reads a domain left for later now; a domain already read is left alone. */
  ensureDomainLoaded(id: string): void {
    if (!this.state.notYetRead.has(id)) return;
    const descriptor = this.state.registry.get(id);
    this.state.notYetRead.delete(id);
    if (!descriptor) return;
    const value = this.loadDomainNow(descriptor);
    this.state.receivers.get(id)?.(value);
    if (this.state.loadedWithDefault.has(id)) this.emitChecked();
  }

  private emitChecked(): void {
    this.state.events.emit('persistence:domains-checked', { unreadable: [...this.state.loadedWithDefault], notKept: [...this.state.unkept.keys()] });
  }

  private loadDomainNow(descriptor: DomainDescriptor): unknown {
    if (descriptor.storedPerRecord) return this.loadPerRecord(descriptor);
    const raw = readRaw(this.state.storage, descriptor.storageKey);
    return this.loadOne(descriptor, raw, readStoredDomain(descriptor, raw));
  }

  /** Every record of the domain; an unreadable record is kept aside without taking the others with it. */
  private loadPerRecord(descriptor: DomainDescriptor): unknown {
    const { id } = descriptor;
    const loaded = this.state.recordStoreOf(descriptor).load();
    this.state.ledger.ownWrite.delete(id);
    this.state.loadedWithDefault.delete(id);
    this.state.unkept.delete(id);
    if (loaded.legacyUnusableAlone) this.state.loadedWithDefault.add(id);
    if (loaded.legacyNotKept !== undefined) this.state.unkept.set(id, loaded.legacyNotKept);
    return loaded.value;
  }

  private loadOne(descriptor: DomainDescriptor, raw: string | null, stored: StoredDomain): unknown {
    const { id } = descriptor;
    const { ledger, loadedWithDefault, unkept } = this.state;
    ledger.seenStored.set(id, raw);
    ledger.seenRev.set(id, stored.kind === 'ok' ? stored.lineage.rev : null);
    if (stored.kind === 'ok') ledger.rememberStored(id, stored.lineage.rev, raw!);
    ledger.ownWrite.delete(id);
    loadedWithDefault.delete(id);
    unkept.delete(id);
    if (stored.kind === 'ok') {
      ledger.base.set(id, stored.migrated ? { data: JSON.stringify(stored.value) } : { envelope: raw! });
      return stored.value;
    }
    const fallback = descriptor.defaultValue();
    ledger.base.set(id, { data: JSON.stringify(fallback) });
    if (stored.kind === 'missing') return fallback;

    if (stored.kind === 'unreadable') logger.warn(`${id}: parse error`, CONTEXT, { error: stored.error });
    else logger.warn(`${id}: validation failed, using default`, CONTEXT);
    loadedWithDefault.add(id);
    // The next change of this domain would overwrite the only copy; keep it first.
    const keptUnder = keepAside(`domain:${id}`, stored.raw);
    if (keptUnder) logger.warn(`${id}: unreadable stored data kept under ${keptUnder}`, CONTEXT, { key: keptUnder });
    else unkept.set(id, stored.raw);
    return fallback;
  }

  /** Which domains failed to load their stored text at start (memory holds defaults). */
  domainsLoadedWithDefault(): string[] {
    return [...this.state.loadedWithDefault];
  }

  /** Domains whose unusable stored text is not kept aside yet: they are not written. */
  domainsNotKeptAside(): string[] {
    return [...this.state.unkept.keys()];
  }

  /** The unusable stored text of a domain that could not be kept aside (memory holds the only copy). */
  notKeptText(id: string): string | undefined {
    return this.state.unkept.get(id);
  }

  /**
   * Reads the domains that failed to load once more (another window may have
   * written them since, or a copy can now be kept aside); a domain now readable
   * is handed to its receiver. Answers the domains that still could not be read.
   */
  retryUnreadableDomains(): string[] {
    const { state } = this;
    for (const id of [...state.loadedWithDefault]) {
      const descriptor = state.registry.get(id);
      if (!descriptor) continue;
      const raw = readRaw(state.storage, descriptor.storageKey);
      const stored = descriptor.storedPerRecord ? readDomain(descriptor, state.storage()) : readStoredDomain(descriptor, raw);
      if (stored.kind === 'ok') {
        // Changes made meanwhile went into the default: keep them on top of what is stored.
        const getter = state.getters.get(id);
        const value = state.dirty.has(id) && getter ? this.merge(descriptor, getter(), stored.value) : stored.value;
        if (descriptor.storedPerRecord) this.loadPerRecord(descriptor);
        else this.loadOne(descriptor, raw, stored);
        state.receivers.get(id)?.(value);
        invalidateCachedReads(state.cache, id);
        logger.info(`${id}: stored data read on retry`, CONTEXT);
      } else if (stored.kind !== 'missing') {
        this.keepUnreadableFirst(id, false);
      }
    }
    this.emitChecked();
    return [...state.loadedWithDefault];
  }

  /**
   * Copies the unusable stored text of a domain aside when that has not
   * happened yet. With `refuse`, a copy that still fails stops the write.
   */
  keepUnreadableFirst(id: string, refuse = true): void {
    const raw = this.state.unkept.get(id);
    if (raw === undefined) return;
    const descriptor = this.state.registry.get(id);
    const keptUnder = descriptor?.storedPerRecord
      ? this.state.recordStoreOf(descriptor).keepLegacyAside(raw) && `domain:${id}`
      : keepAside(`domain:${id}`, raw);
    if (keptUnder) {
      this.state.unkept.delete(id);
      logger.warn(`${id}: unreadable stored data kept under ${keptUnder}`, CONTEXT, { key: keptUnder });
      this.emitChecked();
      return;
    }
    if (refuse) throw new UnkeptDataError(id);
  }

  checkStoredDomains(): StoredDomainReport[] {
    return this.state.registry.list().map((descriptor) => {
      const stored = readDomain(descriptor, this.state.storage());
      return { id: descriptor.id, state: stored.kind };
    });
  }
}
