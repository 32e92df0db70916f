import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, removeFakeHost } from '../../platform/testing/fakeNativeHost';
import { openExternalUrl } from './externalLink';
import { useShellToast } from './useShellToast';

describe('the shell toast', () => {
  afterEach(() => vi.useRealTimers());

  it('gives a second text within a second its full 1900 ms', () => {
    vi.useFakeTimers();
    const { result } = renderHook(() => useShellToast());
    act(() => result.current.toast('Scene added'));
    act(() => vi.advanceTimersByTime(800));
    act(() => result.current.toast('Saved'));
    act(() => vi.advanceTimersByTime(1800));
    expect(result.current).toMatchObject({ text: 'Saved', visible: true });
    act(() => vi.advanceTimersByTime(100));
    expect(result.current.visible).toBe(false);
  });
});

describe('outside links', () => {
  afterEach(() => {
    removeFakeHost();
    vi.restoreAllMocks();
  });

  it('go to the shell open service in the desktop program, never to a window of its own', async () => {
    const host = installFakeHost();
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    expect(await openExternalUrl('https://quillstead.app/privacy')).toBe(true);
    expect(host.calls).toContainEqual({ service: 'shell', operation: 'open', args: { path: 'https://quillstead.app/privacy' } });
    expect(open).not.toHaveBeenCalled();
  });

  it('are not opened in the program when the open service refuses them', async () => {
    const host = installFakeHost();
    host.failing.set('open', 'shell.open not allowed by ACL');
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    expect(await openExternalUrl('https://quillstead.app/terms')).toBe(false);
    expect(open).not.toHaveBeenCalled();
  });

  it('open in a new browser tab without a way back to this page in a plain browser', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    expect(await openExternalUrl('https://quillstead.app/terms')).toBe(true);
    expect(open).toHaveBeenCalledWith('https://quillstead.app/terms', '_blank', 'noopener,noreferrer');
  });

  it.each(['javascript:alert(1)', 'file:///etc/passwd', 'http://example.test/'])('refuse %s', async (url) => {
    const host = installFakeHost();
    expect(await openExternalUrl(url)).toBe(false);
    expect(host.calls.filter((c) => c.operation === 'open')).toEqual([]);
  });
});
