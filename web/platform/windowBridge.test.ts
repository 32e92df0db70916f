import { installFakeHost, removeFakeHost } from './testing/fakeNativeHost';
import { canDetach, emitDetachedPageState, emitPageIntent, onDetachedPageState, onFlushBeforeClose, onPageIntent } from './windowBridge';

afterEach(() => {
  removeFakeHost();
  vi.restoreAllMocks();
});

describe('the window bridge', () => {
  it('hands the close signal its milliseconds, and stops hearing once stopped', async () => {
    const host = installFakeHost('detached-canvas');
    const heard: number[] = [];
    const stop = await onFlushBeforeClose((ms) => heard.push(ms));
    host.deliver('xwin:flush-before-close', 1500);
    stop();
    host.deliver('xwin:flush-before-close', 1500);
    expect(heard).toEqual([1500]);
  });

  it('passes on only well-formed page states', async () => {
    const host = installFakeHost();
    const heard: unknown[] = [];
    await onDetachedPageState((state) => heard.push(state));
    for (const payload of [{ page: 'codex', detached: true }, { page: 'codex' }, null, 'codex', { page: 'planning', detached: false }]) host.deliver('xwin:detached-page-state', payload);
    expect(heard).toEqual([
      { page: 'codex', detached: true },
      { page: 'planning', detached: false },
    ]);
  });

  it('never throws when a page state cannot be sent', async () => {
    const host = installFakeHost();
    host.emit = () => Promise.reject('bus gone');
    await expect(emitDetachedPageState({ page: 'codex', detached: false })).resolves.toBeUndefined();
  });

  it.each([
    ['a plain browser', null, ''],
    ['the Android shell', 'main', 'Mozilla/5.0 (Linux; ANDROID 14) AppleWebKit'],
  ])('in %s there are no other windows to reach', async (_, label, userAgent) => {
    const host = label ? installFakeHost(label) : null;
    if (userAgent) vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(userAgent);
    expect(canDetach()).toBe(false);
    const heard: unknown[] = [];
    await onPageIntent((intent) => heard.push(intent));
    await onDetachedPageState((state) => heard.push(state));
    await emitPageIntent({ type: 'jumpToScene', sceneId: 's1' });
    await emitDetachedPageState({ page: 'codex', detached: true });
    host?.deliver('xwin:page-intent', { type: 'jumpToScene', sceneId: 's1' });
    host?.deliver('xwin:detached-page-state', { page: 'codex', detached: true });
    expect(heard).toEqual([]);
    expect(host?.emitted ?? []).toEqual([]);
  });
});
