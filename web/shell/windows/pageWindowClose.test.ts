import type { FlushResult } from '../../data/persistence';
import { closePageWindow, once, type PageWindowCloseDeps } from './pageWindowClose';

// A hand-driven clock and hand-resolved writes: the test decides what finishes when.
function harness() {
  const steps: string[] = [];
  const sleeps: { ms: number; wake: () => void }[] = [];
  let finishFlush: (result: FlushResult) => void = () => {};
  let finishSettings: () => void = () => {};
  const deps: PageWindowCloseDeps = {
    flushDomains: () => {
      steps.push('flush started');
      return new Promise((resolve) => (finishFlush = (r) => (steps.push(`flush ${r.ok ? 'ok' : 'failed'}`), resolve(r))));
    },
    saveNotDetached: () => {
      steps.push('settings started');
      return new Promise<void>((resolve) => (finishSettings = () => (steps.push('settings written'), resolve())));
    },
    clearStoreFlag: () => void steps.push('flag cleared'),
    announce: async () => void steps.push('announced'),
    closeWindow: async () => void steps.push('closed'),
    sleep: (ms) => new Promise<void>((resolve) => sleeps.push({ ms, wake: resolve })),
    warn: (message) => void steps.push(`warn: ${message}`),
  };
  return { steps, sleeps, deps, finishFlush: (r: FlushResult) => finishFlush(r), finishSettings: () => finishSettings() };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('closing a page window', () => {
  it('writes the domains and the settings side by side, then announces and closes', async () => {
    const h = harness();
    const done = closePageWindow(1500, h.deps);
    await settle();
    // The settings write does not wait for the domain write to end.
    expect(h.steps).toEqual(['flush started', 'flag cleared', 'settings started']);
    h.finishSettings();
    await settle();
    expect(h.steps).not.toContain('closed');
    h.finishFlush({ ok: true, written: ['codex'] });
    expect(await done).toBe('written');
    expect(h.steps.slice(-2)).toEqual(['announced', 'closed']);
  });

  it('waits for the domains only as long as the signal allows, but always for the settings', async () => {
    const h = harness();
    const done = closePageWindow(1500, h.deps);
    await settle();
    expect(h.sleeps.map((s) => s.ms)).toEqual([1500]);
    h.sleeps[0].wake(); // the budget is spent, the flush still runs
    await settle();
    expect(h.steps).not.toContain('closed'); // the flag must be stored first
    h.finishSettings();
    expect(await done).toBe('timed-out');
    expect(h.steps.slice(-2)).toEqual(['announced', 'closed']);
  });

  it('still closes after a failed save, and says so', async () => {
    const h = harness();
    const done = closePageWindow(1500, h.deps);
    await settle();
    h.finishFlush({ ok: false, written: [], error: 'quota exceeded' });
    h.finishSettings();
    expect(await done).toBe('failed');
    expect(h.steps).toContain('warn: Detached window: final save failed');
    expect(h.steps.at(-1)).toBe('closed');
  });

  it('runs once however often the window is asked to close', async () => {
    let runs = 0;
    const close = once(async () => ++runs);
    const [a, b] = await Promise.all([close(), close()]);
    await close();
    expect([a, b, runs]).toEqual([1, 1, 1]);
  });
});
