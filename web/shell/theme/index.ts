export * from './types';
export { BUILT_IN_THEMES, BUILT_IN_REGISTRY, LITERARY_DARK, THEME_GROUPS, themeSwatches, swatchesByGroup } from './builtins';
export type { ThemeSwatch, BuiltInThemeId } from './builtins';
export { BUILT_IN_FONT_FAMILIES, defaultStack } from './fontFamilies';
export { resolveTheme } from './resolve';
export { sanitizeResolvedTheme } from './sanitize';
export { themeToCss, themeDeclarations, themeShapeCss, themeScrollbarCss } from './css';
export { fontStack, withFontFallback } from './fontStacks';
export { appliedThemeVariable, applyTheme, applyThemeById, getAppliedTheme, getFontFallbackNotes, onThemeApplied } from './apply';
export { themeSlug, isSafeThemeId, customThemeId, normalizeSafeThemeId, isBuiltInThemeId, isUserThemeId } from './ids';
export {
  readStoredThemeId,
  loadCustomThemes,
  saveCustomThemes,
  loadRemovedBuiltIns,
  saveRemovedBuiltIns,
  visibleBuiltIns,
  isLastVisibleBuiltIn,
} from './storage';
export type { CustomThemes } from './storage';
export { listLocalFonts, importLocalFont, removeLocalFont, applyLocalFonts } from './localFonts';
export type { LocalFont, ImportFontResult } from './localFonts';
export { uiRootFontSize, applyUiFontSize } from './uiFontSize';
