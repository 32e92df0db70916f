import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DelayedSave, DelayedValue } from './delayedSave';

describe('DelayedSave', () => {
  beforeEach(() => vi.useFakeTimers({ now: 0 }));
  afterEach(() => vi.useRealTimers());

  function schedule(delayMs: number, maxWaitMs?: number) {
    const runs: number[] = [];
    const save = new DelayedSave({ delayMs, maxWaitMs, run: () => runs.push(Date.now()) });
    return { save, runs };
  }

  it('stores every change within the longest wait while changes keep coming, and nothing after', () => {
    const { save, runs } = schedule(5000, 5000);
    const changes: number[] = [];
    for (let at = 0; at < 20_000; at += 300) {
      changes.push(Date.now());
      save.changed();
      vi.advanceTimersByTime(300);
    }
    vi.advanceTimersByTime(5000);
    expect(runs.length).toBeGreaterThanOrEqual(4);
    for (const at of changes) expect(runs.find((run) => run >= at)! - at).toBeLessThanOrEqual(5000);
    // Once everything is stored, nothing runs again.
    const stored = runs.length;
    vi.advanceTimersByTime(60_000);
    expect(runs).toHaveLength(stored);
  });

  it.each([
    ['a pause after one change', 5000, 5000, [0], 5000],
    ['a pause after a short burst: the delay after the last change', 2000, 5000, [0, 1000], 3000],
    ['changes closer than the delay: the longest wait after the first', 2000, 5000, [0, 1000, 2000, 3000, 4000, 4500], 5000],
    ['no longest wait given: the delay is the longest wait', 2000, undefined, [0, 1500], 2000],
  ])('%s', (_name, delayMs, maxWaitMs, changesAt, firstRunAt) => {
    const { save, runs } = schedule(delayMs, maxWaitMs);
    for (const at of changesAt) {
      vi.advanceTimersByTime(at - Date.now());
      save.changed();
    }
    vi.advanceTimersByTime(60_000);
    expect(runs[0]).toBe(firstRunAt);
  });

  const title = { delayMs: 600, maxWaitMs: 600 };
  it.each([
    ['a change with a shorter timing brings the save forward', [[0, undefined], [1000, title]], 1600],
    ['a later change of the schedule\'s own timing does not put a shorter deadline off', [[0, title], [300, undefined]], 600],
    ['shorter-timed changes in a row: at the latest their longest wait after the first', [[0, title], [300, title], [500, title]], 600],
    ['a longer-timed change after a shorter one waits no longer than the shorter deadline', [[0, title], [100, { delayMs: 5000, maxWaitMs: 5000 }]], 600],
  ] as const)('%s', (_name, changes, firstRunAt) => {
    const { save, runs } = schedule(5000, 5000);
    for (const [at, timing] of changes) {
      vi.advanceTimersByTime(at - Date.now());
      save.changed(timing);
    }
    vi.advanceTimersByTime(60_000);
    expect(runs[0]).toBe(firstRunAt);
  });

  it('runs a waiting save on flush and forgets it on cancel', () => {
    const { save, runs } = schedule(5000);
    save.flush();
    expect(runs).toEqual([]);
    save.changed();
    expect(save.pending).toBe(true);
    save.flush();
    expect(runs).toHaveLength(1);
    expect(save.pending).toBe(false);
    save.changed();
    save.cancel();
    vi.advanceTimersByTime(10_000);
    expect(runs).toHaveLength(1);
  });
});

describe('DelayedValue', () => {
  beforeEach(() => vi.useFakeTimers({ now: 0 }));
  afterEach(() => vi.useRealTimers());

  it('writes the newest value on the schedule, once, and hands it out when taken', () => {
    const written: string[] = [];
    const value = new DelayedValue<string>({ delayMs: 600, write: (text) => written.push(text) });
    value.set('T');
    vi.advanceTimersByTime(400);
    value.set('Ti');
    vi.advanceTimersByTime(200);
    expect(written).toEqual(['Ti']);
    vi.advanceTimersByTime(5000);
    expect(written).toEqual(['Ti']);
    value.set('Tit');
    expect(value.take()).toEqual({ value: 'Tit' });
    expect(value.waiting).toBeUndefined();
    vi.advanceTimersByTime(5000);
    expect(written).toEqual(['Ti']);
  });
});
