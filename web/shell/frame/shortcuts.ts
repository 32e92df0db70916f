// The configurable keyboard shortcuts: defaults, the writer's overlay and the
// matching of key events against combination texts such as "Ctrl+Shift+F".
import type { ShortcutMap } from '../settings';

export type { ShortcutMap };
export type ShortcutAction = keyof ShortcutMap;

export const SHORTCUT_ACTIONS: readonly ShortcutAction[] = ['saveScene', 'globalSearch', 'focusMode', 'newScene'];

export const defaultShortcuts: Readonly<ShortcutMap> = Object.freeze({
  saveScene: 'Ctrl+S',
  globalSearch: 'Ctrl+K',
  focusMode: 'Ctrl+Shift+F',
  newScene: 'Ctrl+N',
});

export const shortcutLabelKeys: Readonly<Record<ShortcutAction, string>> = Object.freeze({
  saveScene: 'settings.hotkeySaveScene',
  globalSearch: 'settings.hotkeyCodexSearch',
  focusMode: 'settings.hotkeyFocus',
  newScene: 'settings.hotkeyNewScene',
});

/** The defaults overlaid by the stored entries; anything but a text is ignored. */
export function mergeShortcuts(stored?: Partial<ShortcutMap> | null): ShortcutMap {
  const merged: ShortcutMap = { ...defaultShortcuts };
  if (!stored || typeof stored !== 'object') return merged;
  for (const action of SHORTCUT_ACTIONS) {
    const value = (stored as Record<string, unknown>)[action];
    if (typeof value === 'string') merged[action] = value;
  }
  return merged;
}

export type ShortcutKeyEvent = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey'>;

const LONE_MODIFIERS = new Set(['Control', 'Shift', 'Alt', 'Meta', 'CapsLock']);

function keyName(key: string): string {
  return key.length === 1 ? key.toUpperCase() : key;
}

/** The combination text of a key press, or null for a modifier pressed alone. */
export function shortcutFromEvent(event: ShortcutKeyEvent): string | null {
  if (LONE_MODIFIERS.has(event.key)) return null;
  const parts: string[] = [];
  if (event.ctrlKey || event.metaKey) parts.push('Ctrl');
  if (event.shiftKey) parts.push('Shift');
  if (event.altKey) parts.push('Alt');
  parts.push(keyName(event.key));
  return parts.join('+');
}

export function matchShortcut(event: ShortcutKeyEvent, combination: string | null | undefined): boolean {
  if (!combination) return false;
  const parts = combination.split('+');
  const key = parts[parts.length - 1];
  // "Ctrl++" names the plus key: the split leaves two empty parts at the end.
  const wanted = key === '' && combination.endsWith('++') ? '+' : key;
  const modifiers = new Set(parts.slice(0, -1));
  if ((event.ctrlKey || event.metaKey) !== modifiers.has('Ctrl')) return false;
  if (event.shiftKey !== modifiers.has('Shift')) return false;
  if (event.altKey !== modifiers.has('Alt')) return false;
  return keyName(event.key) === keyName(wanted);
}
