// Runs a generator on the window's own thread in slices of a few
// milliseconds, giving the window back between slices so typing, scrolling
// and painting go on while it works.

export const SLICE_MS = 8;

type Yield = () => Promise<void>;

interface SchedulerLike {
  yield?: () => Promise<void>;
}

/** The quickest way back to the event loop: a message is not clamped the way nested timers are. */
export function yieldToWindow(): Promise<void> {
  const scheduler = (globalThis as { scheduler?: SchedulerLike }).scheduler;
  if (typeof scheduler?.yield === 'function') return scheduler.yield();
  if (typeof MessageChannel === 'function') {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        resolve();
      };
      channel.port2.postMessage(null);
    });
  }
  return new Promise((resolve) => setTimeout(resolve, 0));
}

export class Cancelled extends Error {
  constructor() {
    super('cancelled');
    this.name = 'Cancelled';
  }
}

export async function runInSlices<T>(
  work: Generator<void, T>,
  { signal, sliceMs = SLICE_MS, pause = yieldToWindow, now = () => performance.now() }: { signal?: AbortSignal; sliceMs?: number; pause?: Yield; now?: () => number } = {},
): Promise<T> {
  for (;;) {
    const start = now();
    do {
      if (signal?.aborted) throw new Cancelled();
      const step = work.next();
      if (step.done) return step.value;
    } while (now() - start < sliceMs);
    await pause();
  }
}
