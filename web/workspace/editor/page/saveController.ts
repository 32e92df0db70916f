// The editor's save controller: one pending change at most, written 5000 ms
// after the last edit, at the latest 5000 ms after the first edit not yet
// written (a writer who keeps typing still has the scene stored every few
// seconds), and at once when the writer leaves the scene by any route. The
// pending change holds the (immutable) document of that moment, so it can
// still be written after its editor is gone. A new title takes the same road,
// 600 ms after its last keystroke (at the latest 600 ms after its first).
import type { Node as PmNode } from '@tiptap/pm/model';
import { DelayedSave, type DelayedSaveTimers, type SaveTiming } from '../../../data/delayedSave';
import type { EditorSaveStatus } from '../core';

export const AUTOSAVE_DELAY_MS = 5000;
/** The longest a change waits while the writer keeps typing. */
export const AUTOSAVE_MAX_WAIT_MS = 5000;
/** A title is stored this long after its last keystroke, and at the latest this long after its first. */
export const TITLE_SAVE_TIMING: SaveTiming = { delayMs: 600, maxWaitMs: 600 };

/** A change of the scene's text, with its title of that moment. */
export interface SceneTextChange {
  projectId: string;
  sceneId: string;
  doc: PmNode;
  title: string;
  /** The CRDT document's state vector (base64) at this change; none on the plain path. */
  crdtClock?: string;
}

/** A change of the scene's title alone. */
export interface SceneTitleChange {
  projectId: string;
  sceneId: string;
  doc: null;
  title: string;
}

export type PendingSceneChange = SceneTextChange | SceneTitleChange;

/** Writes one change to storage; resolves true only once it reached storage. */
export type SceneWriter = (change: PendingSceneChange) => Promise<boolean>;

export interface SaveControllerOptions {
  write: SceneWriter;
  onStatus: (status: EditorSaveStatus, change: PendingSceneChange) => void;
  delayMs?: number;
  maxWaitMs?: number;
  timers?: DelayedSaveTimers;
}

export class SceneSaveController {
  private pending: PendingSceneChange | null = null;
  private failed: PendingSceneChange | null = null;
  private readonly schedule: DelayedSave;
  private writing: Promise<boolean> = Promise.resolve(true);

  constructor(private readonly options: SaveControllerOptions) {
    this.schedule = new DelayedSave({
      delayMs: options.delayMs ?? AUTOSAVE_DELAY_MS,
      maxWaitMs: options.maxWaitMs ?? AUTOSAVE_MAX_WAIT_MS,
      run: () => void this.flush(),
      timers: options.timers,
    });
  }

  /** A change of the document: remembered, and its write scheduled. */
  changed(change: SceneTextChange): void {
    // A change of another scene while one is pending writes the older one first.
    if (this.pending && this.pending.sceneId !== change.sceneId) void this.flush();
    this.pending = change;
    this.options.onStatus('dirty', change);
    this.schedule.changed();
  }

  /**
   * The title changed: it joins the scene's pending change (or the one whose
   * write failed, which it then carries along), or waits as a change of its
   * own; either is written on the title's shorter timing.
   */
  retitle(change: Omit<SceneTitleChange, 'doc'>): void {
    if (this.pending && this.pending.sceneId !== change.sceneId) void this.flush();
    const base = this.pending ?? (this.failed?.sceneId === change.sceneId ? this.failed : null);
    if (base !== null && base === this.failed) this.failed = null;
    this.pending = base ? { ...base, title: change.title } : { ...change, doc: null };
    this.options.onStatus('dirty', this.pending);
    this.schedule.changed(TITLE_SAVE_TIMING);
  }

  /** Whether a change (of that scene) waits for its write, or for a retry of one that failed. */
  hasPending(sceneId?: string): boolean {
    return [this.pending, this.failed].some((c) => c !== null && (sceneId === undefined || c.sceneId === sceneId));
  }

  /**
   * Writes the pending change now, after retrying a failed one of another
   * scene. The document is taken synchronously, so a caller that switches
   * scenes right after this call cannot lose it; writes run one after
   * another, in order. Resolves true when every one of them was stored.
   */
  flush(): Promise<boolean> {
    this.cancelTimer();
    const change = this.pending;
    // A newer change of the same scene carries the failed one's text along.
    const retry = this.failed && this.failed.sceneId !== change?.sceneId ? this.failed : null;
    this.pending = null;
    this.failed = null;
    const jobs = [retry, change].filter((job): job is PendingSceneChange => job !== null);
    if (jobs.length === 0) return this.writing;
    for (const job of jobs) this.options.onStatus('saving', job);
    const [first, ...rest] = jobs;
    let run = this.writing.then(() => this.writeOne(first));
    for (const job of rest) run = run.then((allOk) => this.writeOne(job).then((ok) => allOk && ok));
    this.writing = run;
    return run;
  }

  /** Forgets the pending change without writing it (the scene was deleted). */
  discard(sceneId: string): void {
    if (this.failed?.sceneId === sceneId) this.failed = null;
    if (this.pending?.sceneId !== sceneId) return;
    this.pending = null;
    this.cancelTimer();
  }

  /**
   * The writer's own save (the save shortcut): writes this change now with
   * its own writer, in line after any write already running. A failure shows
   * "error" (the writer asked for this save; "Will save…" would not be true)
   * and keeps the change pending for a retry.
   */
  saveManually(change: SceneTextChange, write: (change: SceneTextChange) => Promise<boolean>): Promise<boolean> {
    if (this.hasPending() && !(this.pending?.sceneId === change.sceneId && this.failed === null)) void this.flush();
    this.cancelTimer();
    this.pending = null;
    if (this.failed?.sceneId === change.sceneId) this.failed = null;
    this.options.onStatus('saving', change);
    const run = this.writing.then(() => this.writeOne(change, write));
    this.writing = run;
    return run;
  }

  dispose(): Promise<boolean> {
    return this.flush();
  }

  /** A change whose write failed is waiting for a retry. */
  hasFailed(): boolean {
    return this.failed !== null;
  }

  private async writeOne<C extends PendingSceneChange>(change: C, write: (change: C) => Promise<boolean> = this.options.write): Promise<boolean> {
    let ok = false;
    try {
      ok = await write(change);
    } catch {
      ok = false;
    }
    // A newer change of the same scene keeps it dirty; its own write reports later.
    if (this.pending?.sceneId === change.sceneId) return ok;
    if (!ok) {
      // Kept for a retry: the next flush (an edit's, Retry, a write landing elsewhere) writes it.
      this.failed = change;
      this.options.onStatus('error', change);
      return false;
    }
    if (this.failed?.sceneId === change.sceneId) this.failed = null;
    this.options.onStatus('saved', change);
    return true;
  }

  private cancelTimer(): void {
    this.schedule.cancel();
  }
}
