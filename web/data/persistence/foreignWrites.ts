// Merging another window's write of a domain into this window's: at write
// time, when the stored text is no longer the one this window last saw, and on
// the other window's storage event.
import logger from '../../platform/logger';
import type { DomainDescriptor } from './domains';
import { readStoredDomain } from './envelope';
import { CONTEXT, invalidateCachedReads, readRaw, UnkeptDataError, type EngineState } from './engineState';
import { mergeDomainValues, type MergeResult } from './merge';
import { keepAside } from './quarantine';
import type { Base } from './storedLedger';
import { swapsKeys } from './swap';

type ForeignState = Pick<
  EngineState,
  'registry' | 'storage' | 'cache' | 'events' | 'dirty' | 'getters' | 'receivers' | 'ledger' | 'unkept' | 'loadedWithDefault' | 'notYetRead' | 'recordStoreOf'
>;

/** What a taken-over write asks of the engine's dirty set and flush. */
export interface ForeignWriteHooks {
  markDomainDirty(id: string): void;
  scheduleFlush(): void;
  flushDirtyDomains(): Promise<unknown>;
  ensureDomainLoaded(id: string): void;
}

/** The value to write, how memory stands against it afterwards, its parent `rev` and the stored text it replaces. */
export interface ForeignMerge {
  value: unknown;
  baseAfter: 'written' | Base;
  parent: string | null;
  read?: string | null;
}

export class ForeignWrites {
  constructor(
    private readonly state: ForeignState,
    private readonly hooks: ForeignWriteHooks,
  ) {}

  private keepConflicts(id: string, merged: MergeResult): void {
    if (merged.conflicts.length === 0) return;
    const keptUnder = keepAside(`conflict:${id}`, JSON.stringify(merged.conflicts));
    logger.warn(
      `${id}: another window changed the same records; its versions are kept under ${keptUnder ?? '(nowhere: storage full)'}`,
      CONTEXT,
      { key: keptUnder, count: merged.conflicts.length },
    );
  }

  /** A merge that would not validate keeps ours and sets theirs aside whole. */
  private settle(descriptor: DomainDescriptor, ours: unknown, theirs: unknown, merged: MergeResult): unknown {
    if (!descriptor.validate(merged.value)) {
      this.keepConflicts(descriptor.id, { value: ours, conflicts: [theirs] });
      return ours;
    }
    this.keepConflicts(descriptor.id, merged);
    return merged.value;
  }

  merge(descriptor: DomainDescriptor, ours: unknown, theirs: unknown): unknown {
    const merged = mergeDomainValues(descriptor.shape, this.state.ledger.baseValue(descriptor.id), ours, theirs);
    return this.settle(descriptor, ours, theirs, merged);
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
    return this.settle(descriptor, ours, theirs, merged);
  }

  /**
   * Before overwriting a domain, folds in what another window stored since this
   * window last read or wrote it (its storage event may not have arrived yet).
   * Answers the value to write, the stored text it replaces and that text's `rev`.
   */
  withForeignChanges(descriptor: DomainDescriptor, ours: unknown): ForeignMerge {
    const { id } = descriptor;
    const { ledger } = this.state;
    if (!ledger.seenStored.has(id)) return { value: ours, baseAfter: 'written', parent: null };
    const current = readRaw(this.state.storage, descriptor.storageKey);
    if (current === ledger.seenStored.get(id)) return { value: ours, baseAfter: 'written', parent: ledger.seenRev.get(id) ?? null, read: current };
    const theirs = readStoredDomain(descriptor, current);
    if (theirs.kind !== 'ok') {
      // Unusable text another window left: kept aside first, or not overwritten.
      if (theirs.kind !== 'missing' && !keepAside(`domain:${id}`, theirs.raw)) {
        this.state.unkept.set(id, theirs.raw);
        throw new UnkeptDataError(id);
      }
      return { value: ours, baseAfter: 'written', parent: null, read: current };
    }
    // A window that wrote without seeing our last write started from its own
    // parent: that is what both sides changed from, not our last write.
    // Over a store that swaps keys, every stored write holds what was stored before it.
    const blind = !swapsKeys(this.state.storage()) && theirs.lineage.parent !== (ledger.seenRev.get(id) ?? null);
    const value = blind
      ? this.mergeOnto(descriptor, ledger.storedTextOf(id, theirs.lineage.parent), ours, theirs.value)
      : this.merge(descriptor, ours, theirs.value);
    logger.info(`${id}: merged with changes written by another window`, CONTEXT);
    const parent = theirs.lineage.rev;
    if (parent) ledger.rememberStored(id, parent, current!);
    const receiver = this.state.receivers.get(id);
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
    const { state, hooks } = this;
    const { ledger } = state;
    const descriptor = state.registry.byStorageKey(storageKey);
    if (!descriptor) return;
    const { id } = descriptor;
    const receiver = state.receivers.get(id);
    // Without a receiver memory cannot follow; the merge then happens at write time.
    if (!receiver) return;
    if (descriptor.storedPerRecord) return this.takeOverForeignRecord(descriptor, storageKey, receiver);
    const current = readRaw(state.storage, storageKey);
    if (current === ledger.seenStored.get(id)) return;
    const theirs = readStoredDomain(descriptor, current);
    // A removed key (a rolled-back restore) or unusable text is not taken over.
    if (theirs.kind !== 'ok') return;

    const own = ledger.ownWrite.get(id);
    // Over a store that swaps keys no write replaces one its writer did not see,
    // even when the other window wrote more than once since ours.
    const lost = !swapsKeys(state.storage()) && own !== undefined && own === ledger.seenRev.get(id) && theirs.lineage.parent !== own;
    const wasDirty = state.dirty.has(id);
    const getter = state.getters.get(id);
    let value = theirs.value;
    if (lost && getter) value = this.mergeOnto(descriptor, ledger.storedTextOf(id, theirs.lineage.parent), getter(), theirs.value);
    else if (wasDirty && getter) value = this.merge(descriptor, getter(), theirs.value);
    // A domain not read yet is read here, as the other window left it.
    state.notYetRead.delete(id);
    receiver(value);
    ledger.seenStored.set(id, current);
    ledger.seenRev.set(id, theirs.lineage.rev);
    if (theirs.lineage.rev) ledger.rememberStored(id, theirs.lineage.rev, current!);
    ledger.ownWrite.delete(id);
    ledger.base.set(id, { envelope: current! });
    if (state.loadedWithDefault.delete(id)) logger.info(`${id}: valid data taken over from another window`, CONTEXT);
    invalidateCachedReads(state.cache, id);
    const restore = lost && JSON.stringify(value) !== JSON.stringify(theirs.value);
    if (restore) {
      logger.warn(`${id}: another window overwrote this window's write without seeing it; writing both again`, CONTEXT);
      hooks.markDomainDirty(id);
    }
    state.events.emit('persistence:domain-adopted', { domainId: id, merged: wasDirty || restore });
    // A write the writer was told is stored goes back at once; unsaved changes wait for the delay.
    if (restore) void hooks.flushDirtyDomains();
    else if (wasDirty) hooks.scheduleFlush();
  }

  /** Another window's write of one record key (see RecordStore.takeOver). */
  private takeOverForeignRecord(descriptor: DomainDescriptor, storageKey: string, receiver: (value: unknown) => void): void {
    const { state, hooks } = this;
    const { id } = descriptor;
    const store = state.recordStoreOf(descriptor);
    // The old whole-list key changes only in a migration.
    if (!store.owns(storageKey)) return;
    // A domain not read yet is read now, every record as the other windows left it.
    if (state.notYetRead.has(id)) {
      hooks.ensureDomainLoaded(id);
      invalidateCachedReads(state.cache, id);
      state.events.emit('persistence:domain-adopted', { domainId: id, merged: false });
      return;
    }
    const getter = state.getters.get(id);
    const ours = getter ? getter() : [];
    const outcome = store.takeOver(storageKey, Array.isArray(ours) ? ours : []);
    if (!outcome) return;
    if (outcome.value) receiver(outcome.value);
    invalidateCachedReads(state.cache, id);
    if (outcome.dirty) hooks.markDomainDirty(id);
    state.events.emit('persistence:domain-adopted', { domainId: id, merged: outcome.dirty });
    if (outcome.lost) void hooks.flushDirtyDomains();
    else if (outcome.dirty) hooks.scheduleFlush();
  }
}
