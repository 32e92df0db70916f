// A clock the tests move by hand: waits are recorded and pass at once, timers
// fire only when the test says so.
import { abortError, type Clock } from './clock';

export interface FakeClock {
  clock: Clock;
  waits: number[];
  advance(ms: number): void;
  /** Runs every armed timer whose delay is at least `minMs`. */
  fireTimers(minMs?: number): void;
}

export function fakeClock(start = 1_700_000_000_000): FakeClock {
  let now = start;
  const waits: number[] = [];
  const timers = new Map<number, { run: () => void; ms: number }>();
  let nextId = 1;
  return {
    waits,
    advance(ms) {
      now += ms;
    },
    fireTimers(minMs = 0) {
      for (const [id, timer] of [...timers]) {
        if (timer.ms < minMs) continue;
        timers.delete(id);
        timer.run();
      }
    },
    clock: {
      now: () => now,
      async sleep(ms, signal) {
        if (signal?.aborted) throw abortError();
        waits.push(ms);
        now += ms;
      },
      setTimer(run, ms) {
        const id = nextId++;
        timers.set(id, { run, ms });
        return () => timers.delete(id);
      },
    },
  };
}
