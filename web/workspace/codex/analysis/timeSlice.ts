// Long analyses give the thread back every few milliseconds, so typing,
// scrolling and painting go on while a whole manuscript is read.
export const SLICE_BUDGET_MS = 8;

export interface SliceClock {
  now(): number;
  pause(): Promise<void>;
}

const realClock: SliceClock = {
  now: () => performance.now(),
  pause: () => new Promise((resolve) => setTimeout(resolve, 0)),
};

/** A function to call between pieces of work: it pauses once the slice's budget is spent. */
export function timeSlicer(clock: SliceClock = realClock, budgetMs = SLICE_BUDGET_MS): () => Promise<void> {
  let sliceStart = clock.now();
  return async () => {
    if (clock.now() - sliceStart < budgetMs) return;
    await clock.pause();
    sliceStart = clock.now();
  };
}
