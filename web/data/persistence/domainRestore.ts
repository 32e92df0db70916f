// Writing whole domains from a backup under the journal; a failed restore puts
// back every key it touched.
import logger from '../../platform/logger';
import type { DomainDescriptor } from './domains';
import { CONTEXT, messageOf, readRaw, type EngineState } from './engineState';
import type { JournalStore } from './journal';
import type { StatusBoard } from './status';
import { domainKeys, domainWrites } from './storedDomains';

export type RestoreEntry = readonly [string, unknown];

type RestoreState = Pick<EngineState, 'registry' | 'storage' | 'dirty' | 'recordStoreOf'>;

/** What a restore asks of the engine's timers and flush outcome. */
export interface RestoreHooks {
  cancelDebounce(): void;
  scheduleFlush(): void;
  /** Records whether the last write (flush or restore) failed. */
  setLastFlushFailed(failed: boolean): void;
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

export class DomainRestore {
  constructor(
    private readonly state: RestoreState,
    private readonly journal: JournalStore,
    private readonly status: StatusBoard,
    private readonly hooks: RestoreHooks,
  ) {}

  private prepareRestore(entries: readonly RestoreEntry[]) {
    const prepared: { descriptor: DomainDescriptor; value: unknown; previous: Map<string, string> }[] = [];
    for (const [id, value] of entries) {
      const descriptor = this.state.registry.get(id);
      if (!descriptor) throw new Error(`[persistence] restore: unknown domain "${id}"`);
      if (!descriptor.validate(value)) throw new Error(`[persistence] restore: ${id} validation failed`);
    }
    for (const [id, value] of entries) {
      const descriptor = this.state.registry.get(id)!;
      prepared.push({ descriptor, value, previous: this.storedKeysOf(descriptor) });
    }
    return prepared;
  }

  /** Every key of the domain with its text now. */
  private storedKeysOf(descriptor: DomainDescriptor): Map<string, string> {
    if (descriptor.storedPerRecord) return this.state.recordStoreOf(descriptor).snapshot();
    const raw = readRaw(this.state.storage, descriptor.storageKey);
    return new Map(raw === null ? [] : [[descriptor.storageKey, raw]]);
  }

  /** Writes a restored domain: its keys set, its keys not in the new value removed. */
  private writeRestored(writes: { set: Record<string, string>; remove: string[] }): void {
    for (const [key, text] of Object.entries(writes.set)) this.state.storage().setItem(key, text);
    for (const key of writes.remove) if (!(key in writes.set)) this.state.storage().removeItem(key);
  }

  private rollbackRestore(
    prepared: { descriptor: DomainDescriptor; previous: Map<string, string> }[],
    dirtyBefore: string[],
    error: unknown,
    startedAt: string,
  ): never {
    const { storage } = this.state;
    for (const { descriptor, previous } of prepared) {
      let keysNow: string[] = [descriptor.storageKey];
      try {
        keysNow = domainKeys(descriptor, storage());
      } catch {
        // Put back what can be put back.
      }
      for (const key of new Set([...keysNow, ...previous.keys()])) {
        try {
          const text = previous.get(key);
          if (text === undefined) storage().removeItem(key);
          else if (readRaw(storage, key) !== text) storage().setItem(key, text);
        } catch (err) {
          logger.error('restore rollback failed for domain key', CONTEXT, { key, err });
        }
      }
    }
    // The unsaved changes of this window are still in memory; they keep their marks.
    for (const id of dirtyBefore) this.state.dirty.add(id);
    const msg = messageOf(error);
    this.journal.fail({ startedAt, domains: prepared.map((p) => p.descriptor.id), status: 'failed', error: msg });
    this.hooks.setLastFlushFailed(true);
    this.status.setFlushError(msg);
    this.status.set('error');
    logger.error('restore failed; rolled back persisted domains', CONTEXT, { msg });
    throw error;
  }

  private finishRestore(): void {
    this.journal.end();
    this.hooks.setLastFlushFailed(false);
    this.status.setFlushError(null);
    this.status.set(this.state.dirty.size === 0 ? 'saved' : 'dirty');
    // Changes outside the restored domains are real edits; let them be written.
    if (this.state.dirty.size > 0) this.hooks.scheduleFlush();
  }

  /** Validates the entries, then opens the journal of the restore. */
  private begin(entries: readonly RestoreEntry[]) {
    this.hooks.cancelDebounce();
    const prepared = this.prepareRestore(entries);
    const dirtyBefore = [...this.state.dirty];
    const startedAt = new Date().toISOString();
    this.status.set('saving');
    this.journal.begin({ startedAt, domains: prepared.map((p) => p.descriptor.id), status: 'pending' });
    return { prepared, dirtyBefore, startedAt };
  }

  /**
   * Writes whole domains from a backup. Memory is left as it was (the caller
   * reloads); the remembered stored text stays the pre-restore one, so a stale
   * write from this window before that reload merges instead of undoing it.
   */
  restoreDomains(entries: readonly RestoreEntry[]): void {
    const { prepared, dirtyBefore, startedAt } = this.begin(entries);
    try {
      const savedAt = new Date().toISOString();
      for (const { descriptor, value } of prepared) {
        this.writeRestored(domainWrites(descriptor, value, savedAt, this.state.storage()));
        this.state.dirty.delete(descriptor.id);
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
    const { prepared, dirtyBefore, startedAt } = this.begin(entries);
    try {
      const savedAt = new Date().toISOString();
      const writes: ReturnType<typeof domainWrites>[] = [];
      for (const [i, { descriptor, value }] of prepared.entries()) {
        writes.push(domainWrites(descriptor, value, savedAt, this.state.storage()));
        options.onProgress?.(((i + 1) / prepared.length) * 0.9);
        await nextFrame();
      }
      prepared.forEach(({ descriptor }, i) => {
        this.writeRestored(writes[i]);
        this.state.dirty.delete(descriptor.id);
      });
      options.onProgress?.(1);
    } catch (error) {
      this.rollbackRestore(prepared, dirtyBefore, error, startedAt);
    }
    this.finishRestore();
  }
}
