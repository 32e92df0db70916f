// Checking a theme file before anything of it is kept: its shape against the
// strict schema, then every value that would reach a style sheet against the
// allow-list of its kind. The first refusal is what the writer is shown.
import type { z } from 'zod';
import { DATA_FONT_SRC } from './sanitize';
import {
  COLOR_KEYS,
  DURATION_KEYS,
  FONT_ROLES,
  GLOW_KEYS,
  RADIUS_KEYS,
  SCALE_KEYS,
  SEMANTIC_KEYS,
  SHADOW_KEYS,
  themeFileSchema,
  type ThemeFile,
} from './themeFileSchema';
import type { ThemeDefinition } from './types';
import {
  CSS_VAR_NAME,
  cleanColour,
  cleanCssVarValue,
  cleanDash,
  cleanEasing,
  cleanFontList,
  cleanFontShorthand,
  cleanLength,
  cleanTime,
  splitTopLevel,
} from './values';

export type ThemeIssueCode =
  | 'INVALID_JSON'
  | 'UNKNOWN_KEY'
  | 'MISSING_SECTION_COLOR'
  | 'SCHEMA_INVALID'
  | 'BAD_COLOR_VALUE'
  | 'BAD_SCALAR_VALUE'
  | 'BAD_SHADOW_VALUE'
  | 'REMOTE_FONT_PHASE1'
  | 'BAD_FONT_SRC'
  | 'BAD_FONT_FAMILY'
  | 'BAD_TYPE_SCALE'
  | 'BAD_EASING'
  | 'BAD_DASH'
  | 'BAD_ICON_SET'
  | 'BAD_CSS_VAR_KEY'
  | 'BAD_CSS_VAR_VALUE';

export interface ThemeIssue {
  code: ThemeIssueCode;
  /** Dotted token path, "(root)", or empty for the file as a whole. */
  path: string;
  message: string;
}

export type ThemeCheck = { ok: true; theme: ThemeDefinition } | { ok: false; errors: ThemeIssue[] };

/** A theme is four levels deep at most; anything far deeper is not a theme. */
export const MAX_THEME_NESTING = 8;

/**
 * Constructs that load, run or break out of a declaration. Beyond the usual
 * url(), expression(), javascript:, @import and semicolon: var() where a
 * plain value belongs, escapes (which spell any of these in disguise),
 * braces, comments and angle brackets.
 */
const FORBIDDEN_IN_CSS_VARS = [/\b(?:url|expression)\s*\(/i, /javascript:/i, /@import/i, /;/, /\\/, /[{}<>]/, /\/\*/];
/** A custom property may refer to another; no other value may. */
const FORBIDDEN = [...FORBIDDEN_IN_CSS_VARS, /(?:^|[^A-Za-z0-9_-])var\s*\(/i];

const isForbidden = (value: string, rules = FORBIDDEN) => rules.some((rule) => rule.test(value));

type Checker = (value: string, path: string) => ThemeIssue | null;

const issue = (code: ThemeIssueCode, path: string, message: string): ThemeIssue => ({ code, path, message });

const colourCheck: Checker = (raw, path) => {
  const value = raw.trim();
  if (isForbidden(value)) return issue('BAD_COLOR_VALUE', path, `Forbidden construct in color at ${path}`);
  return cleanColour(value) === null ? issue('BAD_COLOR_VALUE', path, `Invalid color at ${path}`) : null;
};

const scalarCheck =
  (clean: (value: unknown) => string | null): Checker =>
  (raw, path) => {
    const value = raw.trim();
    if (isForbidden(value)) return issue('BAD_SCALAR_VALUE', path, `Forbidden construct in scalar at ${path}`);
    return clean(value) === null ? issue('BAD_SCALAR_VALUE', path, `Invalid scalar unit at ${path}`) : null;
  };
const lengthCheck = scalarCheck(cleanLength);
const timeCheck = scalarCheck(cleanTime);

const shadowCheck: Checker = (raw, path) => {
  const value = raw.trim();
  const forbidden = issue('BAD_SHADOW_VALUE', path, `Forbidden construct in shadow at ${path}`);
  if (value === '' || isForbidden(value)) return forbidden;
  if (value.toLowerCase() === 'none') return null;
  const layers = splitTopLevel(value, /,/);
  if (!layers) return issue('BAD_SHADOW_VALUE', path, `Invalid shadow token "${value}"`);
  for (const [i, layer] of layers.entries()) {
    const at = `${path}[${i}]`;
    if (isForbidden(layer)) return issue('BAD_SHADOW_VALUE', at, 'Forbidden construct in shadow layer');
    const tokens = (splitTopLevel(layer.trim(), /\s/) ?? [layer]).filter((t) => t !== '');
    if (tokens.length === 0) return issue('BAD_SHADOW_VALUE', at, 'Invalid shadow token ""');
    let colours = 0;
    for (const token of tokens) {
      if (token.toLowerCase() === 'inset' || token === '0' || cleanLength(token) !== null) continue;
      if (cleanColour(token) !== null) {
        colours += 1;
        if (colours > 1) return issue('BAD_SHADOW_VALUE', at, 'Multiple colors in shadow layer');
        continue;
      }
      return issue('BAD_SHADOW_VALUE', at, `Invalid shadow token "${token}"`);
    }
  }
  return null;
};

const familyCheck: Checker = (value, path) =>
  isForbidden(value) || cleanFontList(value) === null ? issue('BAD_FONT_FAMILY', path, `Invalid font family at ${path}`) : null;

const fontSourceCheck: Checker = (raw, path) => {
  const value = raw.trim();
  if (/^https:/i.test(value)) {
    return issue('REMOTE_FONT_PHASE1', path, `Remote https fonts are not supported until the theme CDN (Phase 2) at ${path}`);
  }
  return value.startsWith('data:font/') && DATA_FONT_SRC.test(value)
    ? null
    : issue('BAD_FONT_SRC', path, `Font src must be data:font/* in Phase 1 at ${path}`);
};

const FACE_WORD = /^[a-z0-9 -]{1,32}$/i;

const typeScaleCheck: Checker = (value, path) => {
  if (isForbidden(value)) return issue('BAD_TYPE_SCALE', path, 'Forbidden construct');
  return cleanFontShorthand(value) === null ? issue('BAD_TYPE_SCALE', path, `Invalid text size at ${path}`) : null;
};

const easingCheck: Checker = (value, path) =>
  isForbidden(value) || cleanEasing(value) === null ? issue('BAD_EASING', path, 'Invalid easing') : null;

const dashCheck: Checker = (value, path) => {
  if (isForbidden(value)) return issue('BAD_DASH', path, 'Forbidden construct in dash');
  return cleanDash(value) === null ? issue('BAD_DASH', path, 'Invalid dash') : null;
};

const iconSetCheck: Checker = (value, path) =>
  value === 'default' || value === 'literary' ? null : issue('BAD_ICON_SET', path, `Unknown icon setId "${value}"`);

/** Token path → its check, in the order the checks run. */
const VALUE_CHECKS: ReadonlyArray<readonly [string, Checker]> = [
  ...COLOR_KEYS.map((k) => [`color.${k}`, colourCheck] as const),
  ...SEMANTIC_KEYS.map((k) => [`color.semantic.${k}`, colourCheck] as const),
  ...GLOW_KEYS.map((k) => [`color.glow.${k}`, colourCheck] as const),
  ...RADIUS_KEYS.map((k) => [`radius.${k}`, lengthCheck] as const),
  ...SHADOW_KEYS.map((k) => [`shadow.${k}`, shadowCheck] as const),
  ['border.width', lengthCheck],
  ['border.subtle', colourCheck],
  ...FONT_ROLES.map((k) => [`typography.fonts.${k}`, familyCheck] as const),
  // Font faces run here (see below), then the rest in order.
  ...SCALE_KEYS.map((k) => [`typography.scale.${k}`, typeScaleCheck] as const),
  ...DURATION_KEYS.map((k) => [`motion.${k}`, timeCheck] as const),
  ['motion.easing', easingCheck],
  ['scrollbar.width', lengthCheck],
  ['scrollbar.radius', lengthCheck],
  ['scrollbar.thumb', colourCheck],
  ['scrollbar.track', colourCheck],
  ['canvas.edge.color', colourCheck],
  ['canvas.edge.dash', dashCheck],
  ['canvas.node.radius', lengthCheck],
  ['canvas.node.borderWidth', lengthCheck],
  ['canvas.node.fill', colourCheck],
  ['canvas.grid.color', colourCheck],
  ['icons.setId', iconSetCheck],
];
const FONT_FACES_AFTER = 'typography.fonts.mono';

function read(root: unknown, path: string): unknown {
  let node = root;
  for (const key of path.split('.')) {
    if (node === null || typeof node !== 'object') return undefined;
    node = (node as Record<string, unknown>)[key];
  }
  return node;
}

function fontFaceIssues(theme: ThemeFile): ThemeIssue[] {
  const issues: ThemeIssue[] = [];
  for (const [i, face] of (theme.typography?.fontFaces ?? []).entries()) {
    const at = `typography.fontFaces[${i}]`;
    for (const found of [familyCheck(face.family, `${at}.family`), fontSourceCheck(face.src, `${at}.src`)]) {
      if (found) issues.push(found);
    }
    for (const word of ['weight', 'style', 'display'] as const) {
      const value = face[word];
      if (value !== undefined && !FACE_WORD.test(value)) issues.push(issue('BAD_FONT_FAMILY', `${at}.${word}`, `Invalid font face at ${at}.${word}`));
    }
  }
  return issues;
}

function cssVarIssues(theme: ThemeFile): ThemeIssue[] {
  const issues: ThemeIssue[] = [];
  for (const [name, value] of Object.entries(theme.cssVars ?? {})) {
    const path = `cssVars.${name}`;
    if (!CSS_VAR_NAME.test(name)) issues.push(issue('BAD_CSS_VAR_KEY', path, 'CSS var keys must start with --'));
    else if (isForbidden(value, FORBIDDEN_IN_CSS_VARS) || cleanCssVarValue(value) === null) {
      issues.push(issue('BAD_CSS_VAR_VALUE', path, `Forbidden construct in cssVars.${name}`));
    }
  }
  return issues;
}

/** Every value that reaches a style sheet, checked in the fixed order. */
export function themeValueIssues(theme: ThemeFile): ThemeIssue[] {
  const issues: ThemeIssue[] = [];
  for (const [path, check] of VALUE_CHECKS) {
    const value = read(theme, path);
    if (typeof value === 'string') {
      const found = check(value, path);
      if (found) issues.push(found);
    }
    if (path === FONT_FACES_AFTER) issues.push(...fontFaceIssues(theme));
  }
  issues.push(...cssVarIssues(theme));
  return issues;
}

function schemaIssue(problem: z.ZodError['issues'][number]): ThemeIssue {
  const path = problem.path.map(String);
  if (problem.code === 'unrecognized_keys') {
    const at = [...path, problem.keys[0]].join('.');
    return issue('UNKNOWN_KEY', at, problem.message);
  }
  const joined = path.join('.') || '(root)';
  if (problem.code === 'invalid_type' && path[0] === 'color') return issue('MISSING_SECTION_COLOR', joined, problem.message);
  return issue('SCHEMA_INVALID', joined, problem.message);
}

export function validateThemeObject(value: unknown): ThemeCheck {
  const parsed = themeFileSchema.safeParse(value);
  if (!parsed.success) return { ok: false, errors: parsed.error.issues.map(schemaIssue) };
  const errors = themeValueIssues(parsed.data);
  return errors.length > 0 ? { ok: false, errors } : { ok: true, theme: parsed.data as ThemeDefinition };
}

/** How deep arrays and objects nest in a JSON text (strings skipped), without parsing it. */
export function jsonNesting(text: string): number {
  let depth = 0;
  let deepest = 0;
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    if (inString) {
      if (ch === '\\') i++;
      else if (ch === '"') inString = false;
    } else if (ch === '"') inString = true;
    else if (ch === '{' || ch === '[') deepest = Math.max(deepest, ++depth);
    else if (ch === '}' || ch === ']') depth--;
  }
  return deepest;
}

export function parseThemeFile(text: string): ThemeCheck {
  if (jsonNesting(text) > MAX_THEME_NESTING) {
    return { ok: false, errors: [issue('SCHEMA_INVALID', '(root)', `Nested deeper than ${MAX_THEME_NESTING} levels`)] };
  }
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return { ok: false, errors: [issue('INVALID_JSON', '', 'File is not valid JSON')] };
  }
  return validateThemeObject(value);
}
