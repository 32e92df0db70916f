import { Cancelled, runInSlices, yieldToWindow } from './slices';

function* counting(steps: number, log: string[]): Generator<void, number> {
  for (let i = 0; i < steps; i += 1) {
    log.push(`step ${i}`);
    yield;
  }
  return steps;
}

describe('work in slices', () => {
  it('gives the window back whenever a slice has used its time', async () => {
    const log: string[] = [];
    let clock = 0;
    const result = await runInSlices(counting(5, log), {
      sliceMs: 2,
      now: () => clock++,
      pause: async () => void log.push('pause'),
    });
    expect(result).toBe(5);
    // Each slice reads the clock at its start and after each step: two steps, then a pause.
    expect(log).toEqual(['step 0', 'step 1', 'pause', 'step 2', 'step 3', 'pause', 'step 4']);
  });

  it('stops at the next step once cancelled', async () => {
    const controller = new AbortController();
    const log: string[] = [];
    const run = runInSlices(counting(100, log), { signal: controller.signal, sliceMs: 0, pause: async () => controller.abort() });
    await expect(run).rejects.toBeInstanceOf(Cancelled);
    expect(log).toEqual(['step 0']);
  });
});

describe('giving the window back', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('queues behind the timers already due, never ahead of them as a scheduler yield would', async () => {
    const schedulerYield = vi.fn(() => Promise.resolve());
    vi.stubGlobal('scheduler', { yield: schedulerYield });
    await yieldToWindow();
    expect(schedulerYield).not.toHaveBeenCalled();
  });
});
