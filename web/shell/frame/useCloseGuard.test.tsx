import { act, renderHook } from '@testing-library/react';
import type { FlushResult } from '../../data/persistence';
import { installFakeHost, removeFakeHost } from '../../platform/testing/fakeNativeHost';
import { CLOSE_REQUESTED_EVENT } from '../../platform/windowClose';

const flush = vi.fn<() => Promise<FlushResult>>();
vi.mock('../../data/persistence', () => ({ persistenceFlushSync: () => flush(), getPersistenceProblem: () => null }));
vi.mock('../../data/functions/context', () => ({ dataEngine: () => ({ persistenceFlushSync: () => flush() }) }));
vi.mock('../../data/functions/crdtStore', () => ({ loadCrdtStore: async () => ({ retryFailedCrdtWrites: () => true }) }));

const { useCloseGuard } = await import('./useCloseGuard');

function hostWithEvents() {
  const host = installFakeHost('main');
  const handlers = new Map<string, (payload: unknown) => void>();
  host.listen = (event, handler) => {
    handlers.set(event, handler);
    return () => handlers.delete(event);
  };
  const operations = () => host.calls.filter((c) => c.service === 'window').map((c) => c.operation);
  return { handlers, operations };
}

describe('the main window close guard', () => {
  afterEach(() => {
    removeFakeHost();
    flush.mockReset();
  });

  it('holds closes, and destroys the window once the flush has written everything', async () => {
    const { handlers, operations } = hostWithEvents();
    flush.mockResolvedValue({ ok: true, written: ['scenes'] });
    const { result } = renderHook(() => useCloseGuard());
    await act(async () => {});
    expect(operations()).toEqual(['listen_close']);
    await act(async () => handlers.get(CLOSE_REQUESTED_EVENT)?.(null));
    expect(operations()).toEqual(['listen_close', 'destroy']);
    expect(result.current.failure).toBeNull();
  });

  it('keeps the window open after a failed flush; the writer retries, or closes anyway', async () => {
    const { handlers, operations } = hostWithEvents();
    flush.mockResolvedValueOnce({ ok: false, written: [], error: 'The quota has been exceeded.' });
    const { result } = renderHook(() => useCloseGuard());
    await act(async () => {});
    await act(async () => handlers.get(CLOSE_REQUESTED_EVENT)?.(null));
    expect(operations()).toEqual(['listen_close', 'keep_open']);
    expect(result.current.failure).toBe('The quota has been exceeded.');

    flush.mockResolvedValueOnce({ ok: false, written: [], error: 'still full' });
    await act(async () => result.current.retry());
    expect(operations()).not.toContain('destroy');
    expect(result.current.failure).toBe('still full');

    await act(async () => result.current.closeAnyway());
    expect(operations().at(-1)).toBe('destroy');
  });
});
