// Importing a theme file as the writer's own theme: read and check it, give it
// a free `user:` id and name, grade its contrast, store it and preview it,
// and tell the writer how it went. A refused file changes nothing.
import { withContrastClamp, type ContrastReport } from './contrast';
import { BUILT_IN_REGISTRY } from './builtins';
import { customThemeId, themeSlug } from './ids';
import { isPlainObject } from './merge';
import { resolveTheme } from './resolve';
import type { CustomThemes } from './storage';
import { parseThemeFile, type ThemeIssue, type ThemeIssueCode } from './themeFile';
import type { ThemeDefinition, ThemeRegistry } from './types';

export const MAX_THEME_FILE_BYTES = 1_000_000;
const SNIFF_LENGTH = 512;
const MAX_NAME = 80;
// Control characters other than tab, line feed and carriage return.
const BINARY = /[\u0000-\u0008\u000B\u000C\u000E-\u001F]/;

export const THEME_SECTIONS = ['color', 'shape', 'typography', 'motion', 'scrollbar', 'canvas', 'icons'] as const;
export type ThemeSection = (typeof THEME_SECTIONS)[number];

const SECTION_LABEL_KEYS: Readonly<Record<ThemeSection, string>> = {
  color: 'settings.themesSectionColor',
  shape: 'settings.themesSectionShape',
  typography: 'settings.themesSectionTypography',
  motion: 'settings.themesSectionMotion',
  scrollbar: 'settings.themesSectionScrollbar',
  canvas: 'settings.themesSectionCanvas',
  icons: 'settings.themesSectionIcons',
};

export const ISSUE_TITLE_KEYS: Readonly<Record<ThemeIssueCode, string>> = {
  BAD_COLOR_VALUE: 'settings.themesImportErrBadColor',
  BAD_SCALAR_VALUE: 'settings.themesImportErrBadValue',
  BAD_SHADOW_VALUE: 'settings.themesImportErrBadShadow',
  REMOTE_FONT_PHASE1: 'settings.themesImportErrRemoteFont',
  BAD_FONT_SRC: 'settings.themesImportErrBadFont',
  BAD_FONT_FAMILY: 'settings.themesImportErrBadFont',
  BAD_TYPE_SCALE: 'settings.themesImportErrBadType',
  BAD_EASING: 'settings.themesImportErrBadMotion',
  BAD_DASH: 'settings.themesImportErrBadCanvas',
  BAD_ICON_SET: 'settings.themesImportErrBadIcons',
  BAD_CSS_VAR_KEY: 'settings.themesImportErrBadCss',
  BAD_CSS_VAR_VALUE: 'settings.themesImportErrBadCss',
  UNKNOWN_KEY: 'settings.themesImportErrUnknownKey',
  MISSING_SECTION_COLOR: 'settings.themesImportErrNoColors',
  SCHEMA_INVALID: 'settings.themesImportErrSchema',
  INVALID_JSON: 'settings.themesImportErrJson',
};

const hasOwn = (map: object, key: string) => Object.prototype.hasOwnProperty.call(map, key);

/** A copy's name and id that no custom theme has yet: " (copy)", then " (copy 2)" and on. */
export function uniqueThemeCopy(id: string, name: string, customThemes: CustomThemes): { id: string; name: string } {
  const names = new Set(Object.values(customThemes).map((theme) => theme.name));
  let copyName = `${name} (copy)`;
  for (let n = 2; names.has(copyName); n++) copyName = `${name} (copy ${n})`;
  const base = `user:${themeSlug(id)}-copy`;
  let copyId = base;
  for (let n = 2; hasOwn(customThemes, copyId); n++) copyId = `${base}-${n}`;
  return { id: copyId, name: copyName };
}

/** The file's theme under a `user:` slug id and a trimmed name, renamed as a copy when the id is taken. */
export function prepareImportedTheme(theme: ThemeDefinition, customThemes: CustomThemes, fallbackName = 'Imported theme'): ThemeDefinition {
  const id = customThemeId(theme.id);
  const name = (typeof theme.name === 'string' ? theme.name.trim().slice(0, MAX_NAME) : '') || fallbackName;
  if (!hasOwn(customThemes, id)) return { ...theme, id, name };
  return { ...theme, ...uniqueThemeCopy(id, name, customThemes) };
}

/** The sections a theme leaves to the default theme: absent or empty. */
export function missingThemeSections(theme: ThemeDefinition): ThemeSection[] {
  return THEME_SECTIONS.filter((section) => {
    const value = (theme as unknown as Record<string, unknown>)[section];
    return !isPlainObject(value) || Object.keys(value).length === 0;
  });
}

/** The theme as a file another installation can import. */
export function themeFileText(theme: ThemeDefinition): string {
  return `${JSON.stringify(theme, null, 2)}\n`;
}

export type Translate = (key: string, values?: Record<string, string | number>) => string;

export interface ImportNotice {
  tone: 'success' | 'warning' | 'error';
  title: string;
  description?: string;
  action?: { label: string; onClick: () => void };
}

export interface ThemeImportDeps {
  t: Translate;
  customThemes(): CustomThemes;
  addCustomTheme(theme: ThemeDefinition): void;
  startThemePreview(id: string): void;
  notify(notice: ImportNotice): void;
}

export type ThemeImportResult = { ok: true; id: string; clamped: boolean; report: ContrastReport | null } | { ok: false; issue?: ThemeIssue };

export function contrastLine(t: Translate, badge: ContrastReport['badge']): string {
  return `${t('settings.themesContrastBadge')}: ${t(`settings.themesContrast${badge}`)}`;
}

function refuse(deps: ThemeImportDeps, title: string, description?: string, issue?: ThemeIssue): ThemeImportResult {
  deps.notify({ tone: 'error', title, ...(description ? { description } : {}) });
  return { ok: false, ...(issue ? { issue } : {}) };
}

function refuseIssue(deps: ThemeImportDeps, issue: ThemeIssue | undefined): ThemeImportResult {
  const { t } = deps;
  const title = `❌ ${t(issue ? ISSUE_TITLE_KEYS[issue.code] : 'settings.themesImportFailed')}`;
  const description = issue?.path ? t('settings.themesImportErrPath', { detail: issue.path }) : undefined;
  return refuse(deps, title, description, issue);
}

async function readText(file: Blob): Promise<string | null> {
  try {
    return await file.text();
  } catch {
    return null;
  }
}

function registryWith(customThemes: CustomThemes): ThemeRegistry {
  return { ...BUILT_IN_REGISTRY, ...customThemes };
}

/** The whole import of one file, with the notice that says how it went. */
export async function importThemeFile(file: Blob, deps: ThemeImportDeps): Promise<ThemeImportResult> {
  const { t } = deps;
  if (file.size > MAX_THEME_FILE_BYTES) return refuse(deps, t('settings.themesImportTooLarge'));
  const text = await readText(file);
  if (text === null) return refuse(deps, t('settings.themesImportFailed'));
  if (text.trim() === '' || BINARY.test(text.slice(0, SNIFF_LENGTH))) return refuse(deps, t('settings.themesImportGarbage'));

  const checked = parseThemeFile(text);
  if (!checked.ok) return refuseIssue(deps, checked.errors[0]);

  const customThemes = deps.customThemes();
  const prepared = prepareImportedTheme(checked.theme, customThemes, t('settings.themesImported'));
  const registry = registryWith(customThemes);
  try {
    // A base that is missing or loops back is refused here, before anything is kept.
    resolveTheme(prepared, registry);
  } catch (error) {
    return refuse(deps, t('settings.themesImportFailed'), error instanceof Error ? error.message : undefined);
  }

  const gaps = missingThemeSections(prepared);
  const { theme: graded, report, clamped } = withContrastClamp(prepared, false, registry);
  deps.addCustomTheme(graded);
  deps.startThemePreview(graded.id);

  const reportTitle = gaps.length === 0 ? t('settings.themesImportOk') : t('settings.themesImportFilledGaps', { n: gaps.length });
  const gapDetail = gaps.length === 0 ? null : t('settings.themesImportFilledGapsDetail', { sections: gaps.map((g) => t(SECTION_LABEL_KEYS[g])).join(', ') });
  const parts = [gapDetail, report ? contrastLine(t, report.badge) : null, clamped ? t('settings.themesContrastClamped') : null, graded.name];
  deps.notify({
    tone: clamped || gaps.length > 0 || report?.badge === 'Low' ? 'warning' : 'success',
    title: `${gaps.length === 0 && !clamped ? '✅' : '⚠️'} ${reportTitle}`,
    description: parts.filter((p): p is string => Boolean(p)).join(' — '),
    ...(clamped
      ? {
          action: {
            label: t('settings.themesContrastUseOriginal'),
            onClick: () => {
              deps.addCustomTheme(prepared);
              deps.startThemePreview(prepared.id);
            },
          },
        }
      : {}),
  });
  return { ok: true, id: graded.id, clamped, report };
}
