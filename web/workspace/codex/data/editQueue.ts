// What the page has changed but not stored yet: text fields the writer is
// still in (stored when the field is left, a few seconds into a long edit,
// and whenever the page, the project or the window goes away), and deletions
// waiting for their undo (run when their time is up or the window goes).
import { DelayedSave, type DelayedSaveTimers } from '../../../data/delayedSave';
import type { CodexEntryFields, LocalCodexEntry } from '../../../data/functions';

export const DELETE_UNDO_MS = 5000;
/** A field the writer keeps typing in is stored this long after the last key, and at least this often. */
export const EDIT_SAVE_DELAY_MS = 2000;
export const EDIT_SAVE_MAX_WAIT_MS = 10000;

type EntryField = keyof CodexEntryFields;

export interface EditQueueDeps {
  /** The entry as the page shows it now. */
  current(entryId: string): LocalCodexEntry | undefined;
  store(entry: LocalCodexEntry, fields: CodexEntryFields): Promise<boolean>;
  remove(entry: LocalCodexEntry): Promise<boolean>;
  restore(entry: LocalCodexEntry): Promise<boolean>;
  timers?: DelayedSaveTimers;
}

interface PendingDelete {
  entry: LocalCodexEntry;
  timer: unknown;
  /** Set once the deletion ran: an undo then puts the entry back. */
  done: Promise<boolean> | null;
}

const realTimers: DelayedSaveTimers = {
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
  now: () => Date.now(),
};

export class EditQueue {
  private readonly edits = new Map<string, Set<EntryField>>();
  private readonly deletes = new Map<string, PendingDelete>();
  private readonly timers: DelayedSaveTimers;
  private readonly delayed: DelayedSave;

  constructor(private readonly deps: EditQueueDeps) {
    this.timers = deps.timers ?? realTimers;
    this.delayed = new DelayedSave({
      delayMs: EDIT_SAVE_DELAY_MS,
      maxWaitMs: EDIT_SAVE_MAX_WAIT_MS,
      run: () => void this.commit(),
      timers: this.timers,
    });
  }

  /** Fields the page changed in its list and will store later. */
  changed(entryId: string, fields: readonly EntryField[]): void {
    const pending = this.edits.get(entryId) ?? new Set<EntryField>();
    for (const field of fields) pending.add(field);
    this.edits.set(entryId, pending);
    this.delayed.changed();
  }

  hasPendingEdits(entryId?: string): boolean {
    return entryId === undefined ? this.edits.size > 0 : this.edits.has(entryId);
  }

  /**
   * Stores the pending fields (of one entry, or all) with their values as shown
   * now. Every store starts before the first await, so a caller about to lose
   * the window has the records changed by the time this returns.
   */
  commit(entryId?: string): Promise<boolean> {
    const ids = entryId === undefined ? [...this.edits.keys()] : this.edits.has(entryId) ? [entryId] : [];
    const writes: Promise<boolean>[] = [];
    for (const id of ids) {
      const fields = this.edits.get(id);
      this.edits.delete(id);
      const entry = this.deps.current(id);
      if (!fields || !entry || this.deletes.has(id)) continue;
      const values: CodexEntryFields = {};
      for (const field of fields) (values as Record<string, unknown>)[field] = entry[field];
      writes.push(this.deps.store(entry, values).catch(() => false));
    }
    if (this.edits.size === 0) this.delayed.cancel();
    return Promise.all(writes).then((results) => results.every(Boolean));
  }

  /** Takes the entry out now; the record goes after the undo time unless undone. */
  scheduleDelete(entry: LocalCodexEntry): void {
    void this.commit(entry.id);
    const earlier = this.deletes.get(entry.id);
    if (earlier) this.timers.clearTimeout(earlier.timer);
    const pending: PendingDelete = { entry, timer: null, done: null };
    pending.timer = this.timers.setTimeout(() => {
      void this.runDelete(pending);
      if (this.deletes.get(entry.id) === pending) this.deletes.delete(entry.id);
    }, DELETE_UNDO_MS);
    this.deletes.set(entry.id, pending);
  }

  isDeleting(entryId: string): boolean {
    return this.deletes.has(entryId);
  }

  /**
   * The entry to show again, or null when its time is up. A deletion that ran
   * early (the window going away) is undone in storage.
   */
  async undoDelete(entryId: string): Promise<LocalCodexEntry | null> {
    const pending = this.deletes.get(entryId);
    if (!pending) return null;
    this.deletes.delete(entryId);
    this.timers.clearTimeout(pending.timer);
    if (!pending.done) return pending.entry;
    await pending.done;
    return (await this.deps.restore(pending.entry).catch(() => false)) ? pending.entry : null;
  }

  /** Everything now: pending fields stored, waiting deletions run. True when all of it reached the records. */
  flush(): Promise<boolean> {
    const stored = this.commit();
    const removed = [...this.deletes.values()].map((pending) => this.runDelete(pending));
    return Promise.all([stored, ...removed]).then((results) => results.every(Boolean));
  }

  private runDelete(pending: PendingDelete): Promise<boolean> {
    pending.done ??= this.deps.remove(pending.entry).catch(() => false);
    return pending.done;
  }

  /** The page is going: nothing waits any more. */
  dispose(): Promise<boolean> {
    const flushed = this.flush();
    this.delayed.cancel();
    for (const pending of this.deletes.values()) this.timers.clearTimeout(pending.timer);
    this.deletes.clear();
    return flushed;
  }
}
