// Writes a codex entry edited in the editor: its description 1500 ms after
// the last change, its name 600 ms after the last keystroke (each at the
// latest that long after the first change not yet written, so steady typing
// is stored too), and both at once when the writer leaves the entry. A pending
// write belongs to its entry, so leaving for another entry or a scene never
// drops or misdirects it.
import { DelayedValue } from '../../../data/delayedSave';
import type { EditorSaveStatus } from '../core';

export const CODEX_DESCRIPTION_DELAY_MS = 1500;
export const CODEX_RENAME_DELAY_MS = 600;

export type CodexEntryUpdate = (id: string, fields: { name?: string; description?: string }) => Promise<unknown>;

interface Pending {
  entryId: string;
  text: string;
}

export class CodexEntrySaver {
  private readonly description = new DelayedValue<Pending>({
    delayMs: CODEX_DESCRIPTION_DELAY_MS,
    write: (pending) => void this.writeDescription(pending),
  });
  private readonly name = new DelayedValue<Pending>({
    delayMs: CODEX_RENAME_DELAY_MS,
    write: (pending) => void this.writeName(pending),
  });
  private writing: Promise<boolean> = Promise.resolve(true);

  constructor(
    private readonly update: CodexEntryUpdate,
    private readonly onStatus: (status: EditorSaveStatus, entryId: string) => void,
    private readonly onRenamed: (entryId: string, name: string) => void = () => {},
  ) {}

  descriptionChanged(entryId: string, text: string): void {
    const waiting = this.description.waiting;
    if (waiting && waiting.entryId !== entryId) void this.flush();
    this.onStatus('dirty', entryId);
    this.description.set({ entryId, text });
  }

  renamed(entryId: string, name: string): void {
    const waiting = this.name.waiting;
    if (waiting && waiting.entryId !== entryId) void this.flush();
    this.name.set({ entryId, text: name });
  }

  hasPending(): boolean {
    return this.description.waiting !== undefined || this.name.waiting !== undefined;
  }

  /** Writes whatever is pending now; true when nothing failed. */
  flush(): Promise<boolean> {
    const name = this.writeName(this.name.take()?.value);
    const description = this.writeDescription(this.description.take()?.value);
    return Promise.all([name, description]).then((results) => results.every(Boolean));
  }

  private writeDescription(pending: Pending | undefined): Promise<boolean> {
    if (!pending) return this.writing;
    this.onStatus('saving', pending.entryId);
    return this.enqueue(async () => {
      try {
        await this.update(pending.entryId, { description: pending.text });
      } catch {
        this.onStatus('error', pending.entryId);
        return false;
      }
      if (this.description.waiting?.entryId !== pending.entryId) this.onStatus('saved', pending.entryId);
      return true;
    });
  }

  private writeName(pending: Pending | undefined): Promise<boolean> {
    if (!pending) return Promise.resolve(true);
    const name = pending.text.trim();
    if (!name) return Promise.resolve(true);
    return this.enqueue(async () => {
      try {
        await this.update(pending.entryId, { name });
      } catch {
        return false;
      }
      this.onRenamed(pending.entryId, name);
      return true;
    });
  }

  private enqueue(write: () => Promise<boolean>): Promise<boolean> {
    const run = this.writing.then(write);
    this.writing = run;
    return run;
  }
}
