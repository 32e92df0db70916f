import { installReloadKeyGuard, isReloadKey } from './reloadGuard';

type Press = { key: string; ctrl?: boolean; meta?: boolean; altGraph?: boolean };

const press = ({ key, ctrl = false, meta = false, altGraph = false }: Press) => ({
  key,
  ctrlKey: ctrl,
  metaKey: meta,
  getModifierState: (name: string) => name === 'AltGraph' && altGraph,
});

describe('the reload keys', () => {
  it.each<[string, Press, boolean]>([
    ['F5', { key: 'F5' }, true],
    ['Ctrl+F5', { key: 'F5', ctrl: true }, true],
    ['Ctrl+R', { key: 'r', ctrl: true }, true],
    ['Ctrl+Shift+R', { key: 'R', ctrl: true }, true],
    ['Meta+R', { key: 'r', meta: true }, true],
    ['R alone', { key: 'r' }, false],
    // AltGr arrives with Ctrl held on some layouts; what it types is a letter, not a reload.
    ['AltGr+R', { key: 'r', ctrl: true, altGraph: true }, false],
    // The save shortcut belongs to the page.
    ['Ctrl+S', { key: 's', ctrl: true }, false],
    ['Ctrl+Shift+S', { key: 'S', ctrl: true }, false],
  ])('%s is a reload: %s', (_, keys, reload) => expect(isReloadKey(press(keys))).toBe(reload));

  it('swallows a reload before the page sees it and lets Ctrl+S through', () => {
    const stop = installReloadKeyGuard(window);
    const seen: string[] = [];
    const listener = (e: KeyboardEvent) => seen.push(`${e.key}:${e.defaultPrevented}`);
    window.addEventListener('keydown', listener);
    for (const init of [{ key: 'F5' }, { key: 'r', ctrlKey: true }, { key: 's', ctrlKey: true }]) {
      const event = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
      document.body.dispatchEvent(event);
    }
    window.removeEventListener('keydown', listener);
    stop();
    expect(seen).toEqual(['s:false']);
  });
});
