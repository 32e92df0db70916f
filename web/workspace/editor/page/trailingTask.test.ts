import { TrailingTask } from './trailingTask';

describe('TrailingTask', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('runs only the latest job, once typing pauses', () => {
    const task = new TrailingTask(300, 2000);
    const ran: number[] = [];
    for (let i = 0; i < 5; i += 1) {
      task.schedule(() => ran.push(i));
      vi.advanceTimersByTime(100);
    }
    expect(ran).toEqual([]);
    vi.advanceTimersByTime(200);
    expect(ran).toEqual([4]);
  });

  it('runs at the latest after maxWait of unbroken typing', () => {
    const task = new TrailingTask(300, 1000);
    const ran: number[] = [];
    for (let i = 0; i < 12; i += 1) {
      task.schedule(() => ran.push(i));
      vi.advanceTimersByTime(100);
    }
    expect(ran).toEqual([9]);
  });

  it('flush runs the waiting job at once and cancel drops it', () => {
    const task = new TrailingTask(300, 1000);
    const job = vi.fn();
    task.schedule(job);
    task.flush();
    expect(job).toHaveBeenCalledTimes(1);
    task.schedule(job);
    task.cancel();
    vi.advanceTimersByTime(5000);
    expect(job).toHaveBeenCalledTimes(1);
  });
});
