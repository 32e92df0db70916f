// Writes a codex entry edited in the editor: its description 1500 ms after
// the last change, its name 600 ms after the last keystroke, and both at once
// when the writer leaves the entry. A pending write belongs to its entry, so
// leaving for another entry or a scene never drops or misdirects it.
import type { EditorSaveStatus } from '../core';

export const CODEX_DESCRIPTION_DELAY_MS = 1500;
export const CODEX_RENAME_DELAY_MS = 600;

export type CodexEntryUpdate = (id: string, fields: { name?: string; description?: string }) => Promise<unknown>;

interface Pending {
  entryId: string;
  text: string;
  timer: ReturnType<typeof setTimeout>;
}

export class CodexEntrySaver {
  private description: Pending | null = null;
  private name: Pending | null = null;
  private writing: Promise<boolean> = Promise.resolve(true);

  constructor(
    private readonly update: CodexEntryUpdate,
    private readonly onStatus: (status: EditorSaveStatus, entryId: string) => void,
    private readonly onRenamed: (entryId: string, name: string) => void = () => {},
  ) {}

  descriptionChanged(entryId: string, text: string): void {
    if (this.description && this.description.entryId !== entryId) void this.flush();
    if (this.description) clearTimeout(this.description.timer);
    this.onStatus('dirty', entryId);
    this.description = { entryId, text, timer: setTimeout(() => void this.writeDescription(), CODEX_DESCRIPTION_DELAY_MS) };
  }

  renamed(entryId: string, name: string): void {
    if (this.name && this.name.entryId !== entryId) void this.flush();
    if (this.name) clearTimeout(this.name.timer);
    this.name = { entryId, text: name, timer: setTimeout(() => void this.writeName(), CODEX_RENAME_DELAY_MS) };
  }

  hasPending(): boolean {
    return this.description !== null || this.name !== null;
  }

  /** Writes whatever is pending now; true when nothing failed. */
  flush(): Promise<boolean> {
    const name = this.writeName();
    const description = this.writeDescription();
    return Promise.all([name, description]).then((results) => results.every(Boolean));
  }

  private writeDescription(): Promise<boolean> {
    const pending = this.description;
    if (!pending) return this.writing;
    clearTimeout(pending.timer);
    this.description = null;
    this.onStatus('saving', pending.entryId);
    return this.enqueue(async () => {
      try {
        await this.update(pending.entryId, { description: pending.text });
      } catch {
        this.onStatus('error', pending.entryId);
        return false;
      }
      if (this.description?.entryId !== pending.entryId) this.onStatus('saved', pending.entryId);
      return true;
    });
  }

  private writeName(): Promise<boolean> {
    const pending = this.name;
    if (!pending) return Promise.resolve(true);
    clearTimeout(pending.timer);
    this.name = null;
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
