// Allow-lists for every kind of value a theme can carry into a style sheet.
// A value either matches its kind's grammar exactly or is refused (null); no
// kind admits url(), escapes, semicolons, braces, `!` or at-rules, so a theme
// can neither load a remote resource nor close the rule it is written into.

const NUMBER = String.raw`(?:\d+(?:\.\d*)?|\.\d+)`;
const SIGNED = String.raw`[-+]?${NUMBER}`;

const HEX_COLOUR = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
const RGB_COLOUR = /^rgba?\([0-9.%\s,/+-]+\)$/i;
const HSL_COLOUR = /^hsla?\((?:[0-9.%\s,/+-]|deg)+\)$/i;
const OKLCH_COLOUR = /^oklch\((?:[0-9.%\s/+-]|none)+\)$/i;
const COLOUR_KEYWORDS = new Set(['transparent', 'currentcolor']);

const LENGTH = new RegExp(String.raw`^-?${NUMBER}(?:px|rem|em|%)$|^0$`, 'i');
const TIME = new RegExp(String.raw`^${NUMBER}(?:ms|s)$|^0$`, 'i');

const MAX_SHORT = 64;
const MAX_LONG = 512;

function text(value: unknown, max: number): string | null {
  if (typeof value !== 'string') return null;
  const trimmed = value.trim();
  return trimmed === '' || trimmed.length > max ? null : trimmed;
}

export function cleanColour(value: unknown): string | null {
  const v = text(value, MAX_SHORT);
  if (v === null) return null;
  if (HEX_COLOUR.test(v) || RGB_COLOUR.test(v) || HSL_COLOUR.test(v) || OKLCH_COLOUR.test(v)) return v;
  return COLOUR_KEYWORDS.has(v.toLowerCase()) ? v : null;
}

export function cleanLength(value: unknown): string | null {
  const v = text(value, MAX_SHORT);
  return v !== null && LENGTH.test(v) ? v : null;
}

export function cleanTime(value: unknown): string | null {
  const v = text(value, MAX_SHORT);
  return v !== null && TIME.test(v) ? v : null;
}

export function cleanNumber(value: unknown, min = 0, max = 1000): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value >= min && value <= max ? value : null;
}

export function cleanEnum<T extends string>(value: unknown, allowed: readonly T[]): T | null {
  return typeof value === 'string' && (allowed as readonly string[]).includes(value) ? (value as T) : null;
}

/** Splits at separators that are not inside parentheses; null when they do not balance. */
export function splitTopLevel(value: string, separator: RegExp): string[] | null {
  const parts: string[] = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < value.length; i++) {
    const ch = value[i];
    if (ch === '(') depth++;
    else if (ch === ')') {
      depth--;
      if (depth < 0) return null;
    } else if (depth === 0 && separator.test(ch)) {
      parts.push(value.slice(start, i));
      start = i + 1;
    }
  }
  if (depth !== 0) return null;
  parts.push(value.slice(start));
  return parts;
}

export function cleanShadow(value: unknown): string | null {
  const v = text(value, MAX_LONG);
  if (v === null) return null;
  if (v.toLowerCase() === 'none') return 'none';
  const layers = splitTopLevel(v, /,/);
  if (!layers) return null;
  const cleaned: string[] = [];
  for (const layer of layers) {
    const tokens = splitTopLevel(layer.trim(), /\s/)?.filter((t) => t !== '');
    if (!tokens || tokens.length === 0) return null;
    let colours = 0;
    for (const token of tokens) {
      if (token.toLowerCase() === 'inset' || token === '0' || cleanLength(token) !== null) continue;
      if (cleanColour(token) !== null && ++colours === 1) continue;
      return null;
    }
    cleaned.push(tokens.join(' '));
  }
  return cleaned.join(', ');
}

// One family: letters, digits, spaces, "_", "-" and "."; quoted or bare.
const FAMILY_CHARS = String.raw`[\p{L}\p{N} _.\-]`;
const QUOTED_FAMILY = new RegExp(String.raw`^(["'])(${FAMILY_CHARS}+)\1$`, 'u');
const BARE_FAMILY = /^[\p{L}_-][\p{L}\p{N}_-]*(?: [\p{L}\p{N}_-]+)*$/u;
const MAX_FAMILIES = 8;

/** A font-family list, re-written with double quotes so nothing of the input's quoting survives. */
export function cleanFontList(value: unknown): string | null {
  const v = text(value, 256);
  if (v === null) return null;
  const families = v.split(',').map((f) => f.trim());
  if (families.length > MAX_FAMILIES) return null;
  const out: string[] = [];
  for (const family of families) {
    const quoted = QUOTED_FAMILY.exec(family);
    if (quoted) {
      const name = quoted[2].trim();
      if (name === '') return null;
      out.push(`"${name}"`);
    } else if (BARE_FAMILY.test(family)) {
      out.push(family);
    } else {
      return null;
    }
  }
  return out.join(', ');
}

const FONT_PREFIX_WORDS = new Set([
  'normal', 'italic', 'oblique', 'small-caps', 'bold', 'bolder', 'lighter',
  '100', '200', '300', '400', '500', '600', '700', '800', '900',
  'condensed', 'semi-condensed', 'expanded', 'semi-expanded',
]);
const FONT_SIZE = new RegExp(String.raw`^${NUMBER}(?:px|rem|em|%|pt)(?:/${NUMBER}(?:px|rem|em|%)?)?$`, 'i');

/** A `font` shorthand: style and weight words, size[/line height], then a family list. */
export function cleanFontShorthand(value: unknown): string | null {
  const v = text(value, 320);
  if (v === null) return null;
  const words = v.split(/\s+/);
  let i = 0;
  while (i < words.length && FONT_PREFIX_WORDS.has(words[i].toLowerCase())) i++;
  if (i >= words.length || !FONT_SIZE.test(words[i])) return null;
  const families = cleanFontList(words.slice(i + 1).join(' '));
  return families === null ? null : [...words.slice(0, i + 1), families].join(' ');
}

const EASING_KEYWORDS = new Set(['ease', 'linear', 'ease-in', 'ease-out', 'ease-in-out', 'step-start', 'step-end']);
const CUBIC_BEZIER = new RegExp(String.raw`^cubic-bezier\(\s*${SIGNED}\s*,\s*${SIGNED}\s*,\s*${SIGNED}\s*,\s*${SIGNED}\s*\)$`, 'i');
const STEPS = /^steps\(\s*\d+\s*(?:,\s*(?:start|end|jump-start|jump-end|jump-none|jump-both)\s*)?\)$/i;

export function cleanEasing(value: unknown): string | null {
  const v = text(value, MAX_SHORT);
  if (v === null) return null;
  return EASING_KEYWORDS.has(v.toLowerCase()) || CUBIC_BEZIER.test(v) || STEPS.test(v) ? v : null;
}

/** A dash pattern: numbers separated by spaces or commas; empty means solid. */
export function cleanDash(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const v = value.trim();
  return v.length <= MAX_SHORT && /^[0-9.\s,]*$/.test(v) ? v : null;
}

export const CSS_VAR_NAME = /^--[A-Za-z0-9_-]{1,80}$/;

export function cleanCssVarName(value: unknown): string | null {
  return typeof value === 'string' && CSS_VAR_NAME.test(value) ? value : null;
}

// Functions a custom property may call: colours, maths, gradients and
// references to other custom properties. Nothing that fetches.
const CSS_VAR_FUNCTIONS = new Set([
  'var', 'calc', 'min', 'max', 'clamp',
  'rgb', 'rgba', 'hsl', 'hsla', 'oklch', 'color-mix',
  'linear-gradient', 'radial-gradient', 'conic-gradient', 'repeating-linear-gradient', 'repeating-radial-gradient',
  'cubic-bezier', 'steps', 'translate', 'translatex', 'translatey', 'scale', 'rotate', 'blur', 'drop-shadow',
]);
const CSS_VAR_CHARS = /^[A-Za-z0-9#%.,\s()/+*_-]*$/;
const QUOTED_SEGMENT = /"[\p{L}\p{N} _.\-]*"/gu;

/** A custom property's value: words, numbers, colours and allow-listed functions. */
export function cleanCssVarValue(value: unknown): string | null {
  const v = text(value, MAX_LONG);
  if (v === null) return null;
  const unquoted = v.replace(QUOTED_SEGMENT, '""');
  if (!CSS_VAR_CHARS.test(unquoted.replace(/""/g, '')) || unquoted.includes('/*')) return null;
  if (splitTopLevel(unquoted, /,/) === null) return null;
  for (const call of unquoted.matchAll(/([A-Za-z_-][A-Za-z0-9_-]*)\s*\(/g)) {
    if (!CSS_VAR_FUNCTIONS.has(call[1].toLowerCase())) return null;
  }
  for (const ref of unquoted.matchAll(/var\(\s*([^,)\s]*)/gi)) {
    if (!CSS_VAR_NAME.test(ref[1])) return null;
  }
  return v;
}
