import { installReloadKeyGuard, isReloadKey } from './reloadGuard';
import { chooseRoute } from './route';

describe('chooseRoute', () => {
  it.each([
    ['', 'main', { kind: 'app' }],
    ['', null, { kind: 'app' }],
    ['#/editor', 'something-else', { kind: 'app' }],
    ['#/dev/ui', 'detached-codex', { kind: 'gallery' }],
    ['#/dev/ui?overlays', null, { kind: 'gallery' }],
    ['', 'detached-ai-panel', { kind: 'detached-ai-panel', label: 'detached-ai-panel' }],
    ['', 'detached-unknown', { kind: 'detached-ai-panel', label: 'detached-unknown' }],
    ['', 'detached-planning', { kind: 'detached-page', label: 'detached-planning', page: 'planning' }],
    ['', 'detached-comments', { kind: 'detached-page', label: 'detached-comments', page: 'comments' }],
  ])('hash %j with label %j renders %o', (hash, label, route) => {
    expect(chooseRoute(hash, label)).toEqual(route);
  });
});

describe('reload guard', () => {
  const key = (k: string, init: KeyboardEventInit = {}) => new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true, ...init });

  it.each([
    [key('F5'), true],
    [key('r', { ctrlKey: true }), true],
    [key('R', { ctrlKey: true, shiftKey: true }), true],
    [key('r', { metaKey: true }), true],
    [key('r'), false],
    [key('s', { ctrlKey: true }), false],
    [key('S', { ctrlKey: true, shiftKey: true }), false],
    [key('F6'), false],
    // AltGr arrives as Ctrl+Alt on some layouts; what it types is a letter, not a reload.
    [key('r', { ctrlKey: true, altKey: true, modifierAltGraph: true } as KeyboardEventInit), false],
  ])('%o is a reload key: %s', (event, expected) => {
    expect(isReloadKey(event)).toBe(expected);
  });

  it('swallows reload keys before the page sees them and leaves Ctrl+S to the page', () => {
    const uninstall = installReloadKeyGuard(window);
    const seen: string[] = [];
    const listener = (e: KeyboardEvent) => seen.push(e.key);
    window.addEventListener('keydown', listener);
    try {
      const reload = key('F5');
      document.body.dispatchEvent(reload);
      const save = key('s', { ctrlKey: true });
      document.body.dispatchEvent(save);
      expect(reload.defaultPrevented).toBe(true);
      expect(save.defaultPrevented).toBe(false);
      expect(seen).toEqual(['s']);
    } finally {
      window.removeEventListener('keydown', listener);
      uninstall();
    }
  });
});
