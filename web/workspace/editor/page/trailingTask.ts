// Work that follows typing without running on every keystroke: the latest job
// runs once the writer pauses, or after `maxWaitMs` of unbroken typing.

export class TrailingTask {
  private job: (() => void) | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private firstScheduledAt = 0;

  constructor(
    private readonly delayMs: number,
    private readonly maxWaitMs: number,
  ) {}

  /** Replaces any job still waiting. */
  schedule(job: () => void): void {
    const now = Date.now();
    if (!this.job) this.firstScheduledAt = now;
    this.job = job;
    if (this.timer !== null) clearTimeout(this.timer);
    const wait = Math.min(this.delayMs, Math.max(0, this.firstScheduledAt + this.maxWaitMs - now));
    this.timer = setTimeout(() => this.flush(), wait);
  }

  /** Runs the waiting job now, if any. */
  flush(): void {
    const job = this.job;
    this.cancel();
    job?.();
  }

  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.job = null;
  }
}
