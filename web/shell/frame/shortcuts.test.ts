import { defaultShortcuts, matchShortcut, mergeShortcuts, shortcutFromEvent, type ShortcutKeyEvent } from './shortcuts';

const press = (key: string, mods: Partial<Omit<ShortcutKeyEvent, 'key'>> = {}): ShortcutKeyEvent => ({
  key,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  altKey: false,
  ...mods,
});

describe('matchShortcut', () => {
  it.each([
    ['Ctrl+K', press('k', { ctrlKey: true }), true],
    ['Ctrl+K', press('K', { metaKey: true }), true],
    ['Ctrl+K', press('K', { ctrlKey: true, shiftKey: true }), false],
    ['Ctrl+K', press('k'), false],
    ['Ctrl+K', press('k', { ctrlKey: true, altKey: true }), false],
    ['Ctrl+Shift+F', press('F', { ctrlKey: true, shiftKey: true }), true],
    ['Ctrl+Shift+F', press('f', { ctrlKey: true }), false],
    ['Alt+ArrowUp', press('ArrowUp', { altKey: true }), true],
    ['Alt+ArrowUp', press('ArrowDown', { altKey: true }), false],
    ['', press('k', { ctrlKey: true }), false],
  ])('%s against %o gives %s', (combination, event, expected) => {
    expect(matchShortcut(event, combination)).toBe(expected);
  });
});

describe('shortcutFromEvent', () => {
  it.each([
    [press('Control', { ctrlKey: true }), null],
    [press('Shift', { shiftKey: true }), null],
    [press('CapsLock'), null],
    [press('f', { ctrlKey: true, shiftKey: true }), 'Ctrl+Shift+F'],
    [press('ArrowUp', { altKey: true }), 'Alt+ArrowUp'],
    [press('n', { metaKey: true }), 'Ctrl+N'],
  ])('%o gives %s', (event, expected) => {
    expect(shortcutFromEvent(event)).toBe(expected);
  });

  it('gives a text that matches the same press again', () => {
    const event = press('k', { ctrlKey: true, altKey: true });
    expect(matchShortcut(event, shortcutFromEvent(event))).toBe(true);
  });
});

describe('mergeShortcuts', () => {
  it('overlays the stored entries on the defaults and ignores the rest', () => {
    expect(mergeShortcuts({ globalSearch: 'Ctrl+P', focusMode: 7 as unknown as string })).toEqual({
      ...defaultShortcuts,
      globalSearch: 'Ctrl+P',
    });
    expect(mergeShortcuts(undefined)).toEqual(defaultShortcuts);
  });

  it('keeps an empty stored combination, which switches the action off', () => {
    const merged = mergeShortcuts({ saveScene: '' });
    expect(merged.saveScene).toBe('');
    expect(matchShortcut(press('s', { ctrlKey: true }), merged.saveScene)).toBe(false);
  });
});
