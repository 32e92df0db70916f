// What the state store's theme actions need from the engine. The store keeps
// the selection; these keep the rules that belong to themes themselves.
import { BUILT_IN_REGISTRY, BUILT_IN_THEME_IDS, DEFAULT_THEME_ID } from './builtins';
import { customThemeId, isBuiltInThemeId, isUserThemeId } from './ids';
import {
  isLastVisibleBuiltIn,
  loadCustomThemes,
  loadRemovedBuiltIns,
  saveCustomThemes,
  saveRemovedBuiltIns,
  visibleBuiltIns,
  type CustomThemes,
} from './storage';
import type { ThemeDefinition } from './types';

export { applyThemeById, applyTheme, getAppliedTheme, getFontFallbackNotes } from './apply';
export {
  isLastVisibleBuiltIn,
  loadCustomThemes,
  loadRemovedBuiltIns,
  saveCustomThemes,
  saveRemovedBuiltIns,
  visibleBuiltIns,
  isBuiltInThemeId,
  isUserThemeId,
  customThemeId,
  BUILT_IN_THEME_IDS,
  DEFAULT_THEME_ID,
};
export type { CustomThemes };

/** The first built-in not hidden, else the default: where a selection falls back to. */
export function fallbackThemeId(hidden: readonly string[]): string {
  return visibleBuiltIns(hidden)[0] ?? DEFAULT_THEME_ID;
}

/** `addCustomTheme`: the theme under its `user:<slug>` id, added to a copy of the map. */
export function withCustomTheme(themes: CustomThemes, theme: ThemeDefinition): { themes: CustomThemes; id: string } {
  const id = customThemeId(theme.id);
  return { themes: { ...themes, [id]: { ...theme, id } }, id };
}

export function withoutCustomTheme(themes: CustomThemes, id: string): CustomThemes {
  const next = { ...themes };
  delete next[id];
  return next;
}

/** `renameTheme`: an unknown id gives the same map back. */
export function withRenamedTheme(themes: CustomThemes, id: string, name: string): CustomThemes {
  if (!Object.prototype.hasOwnProperty.call(themes, id)) return themes;
  return { ...themes, [id]: { ...themes[id], name } };
}

/** `duplicateTheme`: null when there is no such source. */
export function duplicateThemeDefinition(
  themes: CustomThemes,
  sourceId: string,
  newId: string,
  name: string,
): ThemeDefinition | null {
  const source =
    (Object.prototype.hasOwnProperty.call(themes, sourceId) ? themes[sourceId] : undefined) ??
    (isBuiltInThemeId(sourceId) ? BUILT_IN_REGISTRY[sourceId] : undefined);
  if (!source) return null;
  return { ...source, id: customThemeId(newId), name, extends: source.extends || DEFAULT_THEME_ID };
}

export interface ThemeSelection {
  themeId: string;
  themePreviewId: string | null;
  customThemes: CustomThemes;
  removedBuiltInThemes: string[];
}

/**
 * `deleteTheme`: the selection after hiding a built-in or removing a writer's
 * theme, or null when the last visible built-in would go. The caller saves
 * the changed list or map and applies `themePreviewId ?? themeId`.
 */
export function selectionAfterDelete(state: ThemeSelection, id: string): ThemeSelection | null {
  let { customThemes, removedBuiltInThemes } = state;
  if (isBuiltInThemeId(id)) {
    if (isLastVisibleBuiltIn(id, removedBuiltInThemes)) return null;
    if (!removedBuiltInThemes.includes(id)) removedBuiltInThemes = [...removedBuiltInThemes, id];
  } else if (isUserThemeId(id)) {
    customThemes = withoutCustomTheme(customThemes, id);
  } else {
    return null;
  }
  const fallback = fallbackThemeId(removedBuiltInThemes);
  return {
    themeId: state.themeId === id ? fallback : state.themeId,
    themePreviewId: state.themePreviewId === id ? null : state.themePreviewId,
    customThemes,
    removedBuiltInThemes,
  };
}
