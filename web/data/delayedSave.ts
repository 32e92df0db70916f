// When a text that saves on a delay is written: the delay after the last
// change, but never later than the longest wait after the first unsaved one,
// so a writer who keeps typing still has the text stored every few seconds.
// A pure debounce would hold everything in memory until the writer paused.

export interface DelayedSaveTimers {
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  now(): number;
}

const realTimers: DelayedSaveTimers = {
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
  now: () => Date.now(),
};

export interface DelayedSaveOptions {
  /** Quiet time after the last change before the save runs. */
  delayMs: number;
  /** Longest time a change may wait while changes keep coming; the delay when absent. */
  maxWaitMs?: number;
  /** Runs the save; the schedule is free again once it has been called. */
  run: () => void;
  timers?: DelayedSaveTimers;
}

/** The wait of one change, when it differs from the schedule's own. */
export interface SaveTiming {
  delayMs: number;
  maxWaitMs: number;
}

export class DelayedSave {
  private handle: unknown = null;
  /**
   * When the waiting save runs at the latest: the longest wait after the
   * oldest change not yet handed to `run`, or sooner when a later change
   * allows a shorter wait.
   */
  private deadline: number | null = null;
  private readonly timers: DelayedSaveTimers;
  private readonly maxWaitMs: number;

  constructor(private readonly options: DelayedSaveOptions) {
    this.timers = options.timers ?? realTimers;
    this.maxWaitMs = options.maxWaitMs ?? options.delayMs;
  }

  /**
   * A change was made: the save runs after the delay, or sooner when the
   * longest wait runs out first. A change with a timing of its own (a
   * shorter one) brings the save forward; no change puts it off past the
   * deadline already set.
   */
  changed(timing?: SaveTiming): void {
    const now = this.timers.now();
    const delayMs = timing?.delayMs ?? this.options.delayMs;
    const latest = now + (timing?.maxWaitMs ?? this.maxWaitMs);
    this.deadline = this.deadline === null ? latest : Math.min(this.deadline, latest);
    this.arm(Math.max(0, Math.min(delayMs, this.deadline - now)));
  }

  /** Whether a change is waiting for its save. */
  get pending(): boolean {
    return this.deadline !== null;
  }

  /** Runs the waiting save now, if there is one. */
  flush(): void {
    if (this.deadline === null) return;
    this.fire();
  }

  /** Forgets the waiting save without running it. */
  cancel(): void {
    this.disarm();
    this.deadline = null;
  }

  private arm(ms: number): void {
    this.disarm();
    this.handle = this.timers.setTimeout(() => {
      this.handle = null;
      this.fire();
    }, ms);
  }

  private fire(): void {
    this.disarm();
    this.deadline = null;
    this.options.run();
  }

  private disarm(): void {
    if (this.handle !== null) this.timers.clearTimeout(this.handle);
    this.handle = null;
  }
}

/**
 * The latest value of one text, written on that schedule: each `set` replaces
 * the waiting value, and the write receives the newest one.
 */
export class DelayedValue<T> {
  private latest: { value: T } | null = null;
  private readonly schedule: DelayedSave;

  constructor(options: Omit<DelayedSaveOptions, 'run'> & { write: (value: T) => void }) {
    this.schedule = new DelayedSave({
      ...options,
      run: () => {
        const waiting = this.take();
        if (waiting) options.write(waiting.value);
      },
    });
  }

  set(value: T): void {
    this.latest = { value };
    this.schedule.changed();
  }

  /** The value waiting for its write, if any. */
  get waiting(): T | undefined {
    return this.latest?.value;
  }

  /** Hands out the waiting value and forgets it: the caller writes it now. */
  take(): { value: T } | null {
    this.schedule.cancel();
    const waiting = this.latest;
    this.latest = null;
    return waiting;
  }

  /** Writes the waiting value now, if there is one. */
  flush(): void {
    this.schedule.flush();
  }

  /** Forgets the waiting value without writing it. */
  cancel(): void {
    this.take();
  }
}
