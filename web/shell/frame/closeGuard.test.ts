import { CLOSE_FLUSH_WAIT_MS, closeAfterFlush, type CloseGuardDeps } from './closeGuard';

function deps(flush: CloseGuardDeps['flush']) {
  const calls: string[] = [];
  const d: CloseGuardDeps = {
    flush,
    destroy: async () => calls.push('destroy'),
    keepOpen: async () => calls.push('keep-open'),
    sleep: (ms) => new Promise((r) => setTimeout(r, ms)),
  };
  return { d, calls };
}

describe('closeAfterFlush', () => {
  afterEach(() => vi.useRealTimers());

  it('destroys the window after a successful flush', async () => {
    const { d, calls } = deps(async () => ({ ok: true, written: ['scenes'] }));
    expect(await closeAfterFlush(d)).toEqual({ kind: 'closed' });
    expect(calls).toEqual(['destroy']);
  });

  it.each<[string, CloseGuardDeps['flush'], string]>([
    ['a failed flush', async () => ({ ok: false, written: [], error: 'quota exceeded' }), 'quota exceeded'],
    ['a rejected flush', async () => Promise.reject(new Error('storage gone')), 'storage gone'],
  ])('keeps the window open after %s and reports why', async (_name, flush, error) => {
    const { d, calls } = deps(flush);
    expect(await closeAfterFlush(d)).toEqual({ kind: 'held', error });
    expect(calls).toEqual(['keep-open']);
  });

  it('does not destroy the window when the flush has not finished after 2000 ms', async () => {
    vi.useFakeTimers();
    const { d, calls } = deps(() => new Promise(() => {}));
    const outcome = closeAfterFlush(d);
    await vi.advanceTimersByTimeAsync(CLOSE_FLUSH_WAIT_MS);
    expect((await outcome).kind).toBe('held');
    expect(calls).toEqual(['keep-open']);
  });
});
