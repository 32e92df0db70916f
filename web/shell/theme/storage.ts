// The writer's themes and hidden built-ins in local storage. Reads tolerate
// anything; stored themes are re-checked on every application anyway.
import { logger } from '../../platform/logger';
import { BUILT_IN_THEME_IDS, isBuiltInThemeId } from '../settings/themeId';
import { isSafeThemeId, normalizeSafeThemeId } from './ids';
import { isPlainObject } from './merge';
import type { ThemeDefinition } from './types';

export const THEME_KEY = 'quillstead:theme';
export const CUSTOM_THEMES_KEY = 'quillstead:custom-themes';
export const REMOVED_BUILTINS_KEY = 'quillstead:removed-builtins';

export type CustomThemes = Record<string, ThemeDefinition>;

function readJson(key: string): unknown {
  try {
    const raw = localStorage.getItem(key);
    return raw === null ? null : JSON.parse(raw);
  } catch {
    return null;
  }
}

function writeOrRemove(key: string, value: unknown, empty: boolean): void {
  try {
    if (empty) localStorage.removeItem(key);
    else localStorage.setItem(key, JSON.stringify(value));
  } catch (error) {
    logger.warn(`Could not store ${key}`, 'theme', { error: String(error) });
  }
}

export function readStoredThemeId(): string {
  try {
    return normalizeSafeThemeId(localStorage.getItem(THEME_KEY));
  } catch {
    return normalizeSafeThemeId(null);
  }
}

export function writeStoredThemeId(id: string): void {
  try {
    localStorage.setItem(THEME_KEY, id);
  } catch {
    // Storage blocked: the next start shows the default theme.
  }
}

/**
 * A stored entry is kept only under a slug id and with the theme's own id set
 * to it, so nothing read back can smuggle another id into a selector.
 */
export function loadCustomThemes(): CustomThemes {
  const stored = readJson(CUSTOM_THEMES_KEY);
  if (!isPlainObject(stored)) return {};
  const themes: CustomThemes = {};
  for (const [id, theme] of Object.entries(stored)) {
    if (!isSafeThemeId(id) || isBuiltInThemeId(id) || !isPlainObject(theme)) {
      logger.warn('Ignored a stored theme with an unusable id', 'theme', { id });
      continue;
    }
    themes[id] = { ...(theme as unknown as ThemeDefinition), id };
  }
  return themes;
}

export function saveCustomThemes(themes: CustomThemes): void {
  writeOrRemove(CUSTOM_THEMES_KEY, themes, Object.keys(themes).length === 0);
}

export function loadRemovedBuiltIns(): string[] {
  const stored = readJson(REMOVED_BUILTINS_KEY);
  if (!Array.isArray(stored)) return [];
  return stored.filter((id): id is string => isBuiltInThemeId(id));
}

export function saveRemovedBuiltIns(list: readonly string[]): void {
  writeOrRemove(REMOVED_BUILTINS_KEY, list, list.length === 0);
}

export function visibleBuiltIns(hidden: readonly string[]): string[] {
  return BUILT_IN_THEME_IDS.filter((id) => !hidden.includes(id));
}

export function isLastVisibleBuiltIn(id: string, hidden: readonly string[]): boolean {
  const visible = visibleBuiltIns(hidden);
  return visible.length === 1 && visible[0] === id;
}
