// Runs a generator on the window's own thread in slices of a few
// milliseconds, giving the window back between slices so typing, scrolling
// and painting go on while it works.

export const SLICE_MS = 8;

type Yield = () => Promise<void>;

/**
 * The quickest way back to the event loop that still lets everything waiting
 * have its turn: a message is not clamped the way nested timers are, and it
 * queues behind due timers (a scheduler's yield would go before them, and the
 * page's own timers would wait for the whole analysis).
 */
export function yieldToWindow(): Promise<void> {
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
