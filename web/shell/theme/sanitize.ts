// Every resolved theme passes through here before any of it reaches CSS: each
// token is checked against the allow-list of its kind and a refused value is
// replaced by the base theme's, so a stored, imported or built-in theme alike
// can only ever set colours, lengths, font lists and the other known shapes.
import { LITERARY_DARK } from './builtins';
import type { ResolvedTheme } from './types';
import {
  cleanColour,
  cleanCssVarName,
  cleanCssVarValue,
  cleanDash,
  cleanEasing,
  cleanEnum,
  cleanFontList,
  cleanFontShorthand,
  cleanLength,
  cleanNumber,
  cleanShadow,
  cleanTime,
} from './values';

export interface SanitizeIssue {
  path: string;
  value: unknown;
}

type Cleaner = (value: unknown) => unknown;

const enumOf =
  <T extends string>(...allowed: T[]): Cleaner =>
  (v) =>
    cleanEnum(v, allowed);

/** Token path → the cleaner of its kind. */
const TOKEN_KINDS: ReadonlyArray<[string, Cleaner]> = [
  ...['bg', 'bg2', 'bgStart', 'bgEnd', 'panel', 'panel2', 'line', 'text', 'textAlt', 'muted', 'accent', 'accent2'].map(
    (k): [string, Cleaner] => [`color.${k}`, cleanColour],
  ),
  ...['success', 'error', 'warning', 'info'].map((k): [string, Cleaner] => [`color.semantic.${k}`, cleanColour]),
  ['color.glow.gold', cleanColour],
  ['color.glow.soft', cleanColour],
  ...['sm', 'md', 'lg', 'full'].map((k): [string, Cleaner] => [`radius.${k}`, cleanLength]),
  ...['sm', 'md', 'lg', 'xl'].map((k): [string, Cleaner] => [`shadow.${k}`, cleanShadow]),
  ['border.width', cleanLength],
  ['border.style', enumOf('solid', 'dashed', 'double')],
  ['border.subtle', cleanColour],
  ['typography.fonts.serif', cleanFontList],
  ['typography.fonts.sans', cleanFontList],
  ['typography.fonts.mono', cleanFontList],
  ...['display', 'h1', 'h2', 'h3', 'body', 'bodySm', 'caption', 'mono'].map(
    (k): [string, Cleaner] => [`typography.scale.${k}`, cleanFontShorthand],
  ),
  ['motion.durationFast', cleanTime],
  ['motion.durationBase', cleanTime],
  ['motion.durationSlow', cleanTime],
  ['motion.easing', cleanEasing],
  ['motion.reducedMotion', enumOf('respect', 'force-off')],
  ['shape.button', enumOf('rounded', 'pill', 'sharp', 'cut')],
  ['shape.panel', enumOf('rounded', 'sharp', 'inset')],
  ['shape.input', enumOf('rounded', 'underline', 'sharp')],
  ['scrollbar.width', cleanLength],
  ['scrollbar.radius', cleanLength],
  ['scrollbar.thumb', cleanColour],
  ['scrollbar.track', cleanColour],
  ['scrollbar.style', enumOf('overlay', 'classic', 'thin')],
  ['canvas.edge.style', enumOf('solid', 'dashed', 'dotted', 'bezier-glow')],
  ['canvas.edge.width', (v) => cleanNumber(v, 0, 64)],
  ['canvas.edge.color', cleanColour],
  ['canvas.edge.dash', cleanDash],
  ['canvas.node.radius', cleanLength],
  ['canvas.node.borderWidth', cleanLength],
  ['canvas.node.fill', cleanColour],
  ['canvas.grid.color', cleanColour],
  ['canvas.grid.gap', (v) => cleanNumber(v, 1, 400)],
  ['canvas.grid.variant', enumOf('dots', 'lines', 'cross')],
  ['icons.setId', enumOf('default', 'literary')],
  ['icons.weight', enumOf('regular', 'bold', 'duotone')],
  ['icons.strokeWidth', (v) => cleanNumber(v, 0.25, 8)],
];

function read(root: unknown, path: string): unknown {
  let node = root;
  for (const key of path.split('.')) {
    if (node === null || typeof node !== 'object') return undefined;
    node = (node as Record<string, unknown>)[key];
  }
  return node;
}

function write(root: Record<string, unknown>, path: string, value: unknown): void {
  const keys = path.split('.');
  let node = root;
  for (const key of keys.slice(0, -1)) {
    const next = node[key];
    node[key] = next !== null && typeof next === 'object' && !Array.isArray(next) ? { ...(next as object) } : {};
    node = node[key] as Record<string, unknown>;
  }
  node[keys[keys.length - 1]] = value;
}

const MAX_NAME = 80;
export const DATA_FONT_SRC = /^data:font\/[a-z0-9.+-]+;base64,[A-Za-z0-9+/]+={0,2}$/;

function isSafeFontFace(face: unknown): boolean {
  if (face === null || typeof face !== 'object') return false;
  const { family, src, weight, style, display } = face as Record<string, unknown>;
  const optionalWord = (v: unknown) => v === undefined || (typeof v === 'string' && /^[a-z0-9 -]{1,32}$/i.test(v));
  return (
    cleanFontList(family) !== null &&
    typeof src === 'string' &&
    DATA_FONT_SRC.test(src) &&
    optionalWord(weight) &&
    optionalWord(style) &&
    optionalWord(display)
  );
}

export function sanitizeResolvedTheme(theme: ResolvedTheme): { theme: ResolvedTheme; issues: SanitizeIssue[] } {
  const issues: SanitizeIssue[] = [];
  const out = { ...theme } as unknown as Record<string, unknown>;

  for (const [path, clean] of TOKEN_KINDS) {
    const given = read(theme, path);
    const cleaned = clean(given);
    if (cleaned === null || cleaned === undefined) {
      issues.push({ path, value: given });
      write(out, path, read(LITERARY_DARK, path));
    } else if (cleaned !== given) {
      write(out, path, cleaned);
    }
  }

  const faces = Array.isArray(theme.typography?.fontFaces) ? theme.typography.fontFaces : [];
  const safeFaces = faces.filter(isSafeFontFace);
  if (safeFaces.length !== faces.length) issues.push({ path: 'typography.fontFaces', value: faces });
  out.typography = { ...(out.typography as object), fontFaces: safeFaces };

  const cssVars: Record<string, string> = {};
  const givenVars = theme.cssVars && typeof theme.cssVars === 'object' ? theme.cssVars : {};
  for (const [name, value] of Object.entries(givenVars)) {
    const cleanName = cleanCssVarName(name);
    const cleanValue = cleanName === null ? null : cleanCssVarValue(value);
    if (cleanName === null || cleanValue === null) {
      issues.push({ path: `cssVars.${name}`, value });
      continue;
    }
    cssVars[cleanName] = cleanValue;
  }
  out.cssVars = cssVars;

  const name = typeof theme.name === 'string' ? theme.name.slice(0, MAX_NAME) : '';
  out.name = name === '' ? theme.id : name;
  if (!['dark', 'light', 'color'].includes(theme.group)) {
    issues.push({ path: 'group', value: theme.group });
    out.group = 'dark';
  }
  return { theme: out as unknown as ResolvedTheme, issues };
}
