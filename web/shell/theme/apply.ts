// Putting a theme on the page: the generated rules in the `qs-theme` style
// element (written through the CSSOM, one checked declaration at a time),
// `data-theme` on the root, the `theme-color` meta and the stored id.
import { logger } from '../../platform/logger';
import { BUILT_IN_REGISTRY, DEFAULT_THEME_ID, LITERARY_DARK } from './builtins';
import { rulesToCss, themeRules, type Declaration, type ThemeRule } from './css';
import { withFontFallback, type LocalFontLike } from './fontStacks';
import { isBuiltInThemeId, isSafeThemeId, isUserThemeId, normalizeSafeThemeId } from './ids';
import { resolveTheme } from './resolve';
import { sanitizeResolvedTheme } from './sanitize';
import { writeStoredThemeId, type CustomThemes } from './storage';
import type { FontFallbackNote, ResolvedTheme, ThemeDefinition, ThemeRegistry } from './types';
import { setThemeIconStroke } from '../../ui/kit/iconStroke';

export const THEME_STYLE_ID = 'qs-theme';

interface AppliedState {
  theme: ResolvedTheme;
  css: string;
  notes: FontFallbackNote[];
  /** The declarations written into the theme's root rule. */
  rootDeclarations: readonly Declaration[];
}

let applied: AppliedState | null = null;
const appliedListeners = new Set<() => void>();

/** Calls `listener` after each theme put on the page (what reads its colours); answers the unsubscribe. */
export function onThemeApplied(listener: () => void): () => void {
  appliedListeners.add(listener);
  return () => appliedListeners.delete(listener);
}
let deviceFonts: readonly LocalFontLike[] = [];

// What the last `applyThemeById` was asked and answered. The frame asks again
// for the theme already shown at every change of its inputs; resolving and
// checking a theme only to find the same rules costs milliseconds at start-up.
interface ByIdCall {
  wanted: string;
  customText: string;
  fonts: readonly LocalFontLike[];
  result: string;
  state: AppliedState | null;
}
let lastById: ByIdCall | null = null;

/** The device fonts the stacks may name; set by the device-font module. */
export function setDeviceFontsForStacks(fonts: readonly LocalFontLike[]): void {
  deviceFonts = fonts;
}

function customThemesText(customThemes: CustomThemes): string {
  try {
    return JSON.stringify(customThemes);
  } catch {
    return '';
  }
}

export function getAppliedTheme(): ResolvedTheme | undefined {
  return applied?.theme;
}

/**
 * A custom property of the applied theme's root rule, as written there; the
 * log reads this instead of the computed style, which would force a style
 * pass over the whole page in the middle of start-up.
 */
export function appliedThemeVariable(name: string): string {
  if (!applied) return '';
  let value = '';
  for (const [declared, declaredValue] of applied.rootDeclarations) {
    if (declared === name) value = declaredValue;
  }
  return value.trim();
}

export function getFontFallbackNotes(): FontFallbackNote[] {
  return applied ? [...applied.notes] : [];
}

/** Forgets what this window applied (tests, and a window that rebuilds its head). */
export function resetAppliedTheme(): void {
  applied = null;
  setThemeIconStroke(undefined);
}

function themeStyleElement(doc: Document): HTMLStyleElement {
  let style = doc.getElementById(THEME_STYLE_ID) as HTMLStyleElement | null;
  if (!style) {
    style = doc.createElement('style');
    style.id = THEME_STYLE_ID;
  }
  // Last in the head, so the theme wins over every sheet loaded before it.
  if (doc.head.lastElementChild !== style) doc.head.appendChild(style);
  return style;
}

export function writeRules(style: HTMLStyleElement, rules: readonly ThemeRule[]): void {
  if (style.firstChild) style.textContent = '';
  const sheet = style.sheet;
  if (!sheet) return;
  // Rules inserted through the CSSOM are no text of the element: emptying
  // its text leaves them in place, and the sheet would grow at every change.
  while (sheet.cssRules.length > 0) sheet.deleteRule(sheet.cssRules.length - 1);
  for (const rule of rules) {
    try {
      const index = sheet.insertRule(`${rule.selector}{}`, sheet.cssRules.length);
      const target = sheet.cssRules[index] as CSSStyleRule;
      for (const [name, value, important] of rule.declarations) {
        if (value !== '') target.style.setProperty(name, value, important ? 'important' : '');
      }
    } catch (error) {
      // An engine without a selector (such as the WebKit scroll-bar ones) skips that rule only.
      logger.debug('Theme rule skipped', 'theme', { selector: rule.selector, error: String(error) });
    }
  }
}

function setThemeColourMeta(doc: Document, colour: string): void {
  const meta = doc.querySelector('meta[name="theme-color"]');
  if (meta) meta.setAttribute('content', colour);
}

function resolveSafely(theme: ThemeDefinition, registry: ThemeRegistry): ResolvedTheme {
  try {
    return resolveTheme(theme, registry);
  } catch (error) {
    logger.warn('Theme could not be resolved; using the default theme', 'theme', {
      id: theme.id,
      error: error instanceof Error ? error.message : String(error),
    });
    return resolveTheme(LITERARY_DARK as ThemeDefinition, BUILT_IN_REGISTRY);
  }
}

/**
 * A built-in theme resolves from built-ins only and is our own code: a test
 * holds every one of them to pass the checks unchanged, so the first paint
 * does not wait for checking it again (milliseconds at every start).
 */
function checkedTheme(source: ThemeDefinition, registry: ThemeRegistry): { theme: ResolvedTheme; issues: { path: string }[] } {
  const builtIn = isBuiltInThemeId(source.id) && BUILT_IN_REGISTRY[source.id] === source && registry[source.id] === source;
  if (builtIn) return { theme: resolveSafely(source, registry), issues: [] };
  return sanitizeResolvedTheme(resolveSafely(source, registry));
}

/** Resolves, checks and applies a theme; returns what was applied (nothing outside a document). */
export function applyTheme(theme: ThemeDefinition, registry: ThemeRegistry = BUILT_IN_REGISTRY): ResolvedTheme | undefined {
  if (typeof document === 'undefined' || !document.head) return undefined;
  const safeId = isSafeThemeId(theme.id) ? theme.id : DEFAULT_THEME_ID;
  const source = safeId === theme.id ? theme : (BUILT_IN_REGISTRY[DEFAULT_THEME_ID] as ThemeDefinition);
  const { theme: checked, issues } = checkedTheme(source, registry);
  if (issues.length > 0) {
    logger.warn('Theme values refused', 'theme', { id: checked.id, paths: issues.map((i) => i.path) });
  }
  const { theme: resolved, notes } = withFontFallback(checked);
  const rules = themeRules(resolved, deviceFonts);
  const css = rulesToCss(rules);
  if (applied && applied.css === css && applied.theme.id === resolved.id) return applied.theme;

  writeRules(themeStyleElement(document), rules);
  const root = document.documentElement;
  root.setAttribute('data-theme', resolved.id);
  if (notes.length > 0) root.setAttribute('data-qs-font-fallback', notes.map((n) => n.role).join(','));
  else root.removeAttribute('data-qs-font-fallback');
  setThemeColourMeta(document, resolved.color.bg);
  writeStoredThemeId(resolved.id);
  applied = { theme: resolved, css, notes, rootDeclarations: rules[0]?.declarations ?? [] };
  setThemeIconStroke(resolved.icons.strokeWidth);
  for (const listener of appliedListeners) listener();
  return resolved;
}

function registryWith(customThemes: CustomThemes): ThemeRegistry {
  const registry: Record<string, ThemeDefinition> = { ...BUILT_IN_REGISTRY };
  for (const [id, theme] of Object.entries(customThemes)) {
    if (isUserThemeId(id) && isSafeThemeId(id)) registry[id] = { ...theme, id };
  }
  return registry;
}

function needsRemoteFonts(theme: ThemeDefinition, registry: ThemeRegistry): boolean {
  try {
    const faces = resolveTheme(theme, registry).typography.fontFaces;
    return faces.some((face) => typeof face?.src === 'string' && face.src.trim().toLowerCase().startsWith('https:'));
  } catch {
    return false;
  }
}

/** Applies the theme of that id (built-in, else the writer's); returns the id now applied. */
export function applyThemeById(id: unknown, customThemes: CustomThemes = {}): string {
  const wanted = normalizeSafeThemeId(id);
  const customText = customThemesText(customThemes);
  const last = lastById;
  if (
    last &&
    last.state !== null &&
    last.state === applied &&
    last.wanted === wanted &&
    last.customText === customText &&
    last.fonts === deviceFonts &&
    typeof document !== 'undefined' &&
    document.documentElement.getAttribute('data-theme') === last.state.theme.id
  ) {
    return last.result;
  }
  const result = applyThemeByIdAfresh(wanted, customThemes);
  lastById = customText === '' ? null : { wanted, customText, fonts: deviceFonts, result, state: applied };
  return result;
}

function applyThemeByIdAfresh(wanted: string, customThemes: CustomThemes): string {
  const registry = registryWith(customThemes);
  const definition = Object.prototype.hasOwnProperty.call(registry, wanted) ? registry[wanted] : undefined;
  if (definition) {
    if (!needsRemoteFonts(definition, registry)) {
      return applyTheme(definition, registry)?.id ?? wanted;
    }
    logger.warn('Theme needs remote fonts and was not applied', 'theme', { id: wanted });
    const current = applied?.theme.id;
    if (current && (isBuiltInThemeId(current) || isUserThemeId(current))) return current;
  }
  applyTheme(BUILT_IN_REGISTRY[DEFAULT_THEME_ID], BUILT_IN_REGISTRY);
  return DEFAULT_THEME_ID;
}
