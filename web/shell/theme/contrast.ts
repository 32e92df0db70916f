// Colour arithmetic for the theme's contrast, and the grading of a theme's
// text built on it: the WCAG relative luminance and contrast ratio, colours
// laid over one another, a colour moved toward black or white until it
// reaches a ratio (high contrast), and faint text nudged along its own
// lightness (imported themes). Only the forms a ratio can be computed for are
// read (hex, rgb/rgba, hsl/hsla, transparent); anything else gives null and
// is left as the theme wrote it.
import { BUILT_IN_REGISTRY } from './builtins';
import { resolveTheme } from './resolve';
import type { ResolvedTheme, ThemeDefinition, ThemeRegistry } from './types';

export interface Rgba {
  r: number;
  g: number;
  b: number;
  /** 0..1 */
  a: number;
}

const HEX = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
const RGB = /^rgba?\(\s*([\d.]+%?)\s*[,\s]\s*([\d.]+%?)\s*[,\s]\s*([\d.]+%?)\s*(?:[,/]\s*([\d.]+%?)\s*)?\)$/i;
const HSL = /^hsla?\(\s*([\d.]+)(?:deg)?\s*[,\s]\s*([\d.]+)%\s*[,\s]\s*([\d.]+)%\s*(?:[,/]\s*([\d.]+%?)\s*)?\)$/i;

const BLACK: Rgba = { r: 0, g: 0, b: 0, a: 1 };
const WHITE: Rgba = { r: 255, g: 255, b: 255, a: 1 };

function channel(text: string): number {
  return text.endsWith('%') ? (parseFloat(text) / 100) * 255 : parseFloat(text);
}

function alpha(text: string | undefined): number {
  if (text === undefined) return 1;
  return text.endsWith('%') ? parseFloat(text) / 100 : parseFloat(text);
}

const inRange = (c: Rgba) => [c.r, c.g, c.b].every((v) => v >= 0 && v <= 255) && c.a >= 0 && c.a <= 1;

export function parseColour(value: string): Rgba | null {
  const v = value.trim();
  if (v.toLowerCase() === 'transparent') return { r: 0, g: 0, b: 0, a: 0 };
  const hex = HEX.exec(v);
  if (hex) {
    let digits = hex[1];
    if (digits.length <= 4) digits = [...digits].map((d) => d + d).join('');
    const n = (i: number) => parseInt(digits.slice(i, i + 2), 16);
    return { r: n(0), g: n(2), b: n(4), a: digits.length === 8 ? n(6) / 255 : 1 };
  }
  const rgb = RGB.exec(v);
  if (rgb) {
    const colour = { r: channel(rgb[1]), g: channel(rgb[2]), b: channel(rgb[3]), a: alpha(rgb[4]) };
    return inRange(colour) ? colour : null;
  }
  const hsl = HSL.exec(v);
  if (hsl) {
    const [s, l] = [parseFloat(hsl[2]) / 100, parseFloat(hsl[3]) / 100];
    if (s > 1 || l > 1) return null;
    const colour = { ...fromHsl(parseFloat(hsl[1]), s, l), a: alpha(hsl[4]) };
    return inRange(colour) ? colour : null;
  }
  return null;
}

/** `top` laid over an opaque `under`. */
export function over(top: Rgba, under: Rgba): Rgba {
  const mix = (a: number, b: number) => a * top.a + b * (1 - top.a);
  return { r: mix(top.r, under.r), g: mix(top.g, under.g), b: mix(top.b, under.b), a: 1 };
}

export function luminance({ r, g, b }: Rgba): number {
  const lin = (c: number) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

/** The ratio of two opaque colours. */
export function contrastRatio(a: Rgba, b: Rgba): number {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

export function isDark(colour: Rgba): boolean {
  return luminance(colour) < 0.18;
}

export function toHex({ r, g, b }: Rgba): string {
  const two = (c: number) => Math.round(Math.min(255, Math.max(0, c))).toString(16).padStart(2, '0');
  return `#${two(r)}${two(g)}${two(b)}`;
}

/**
 * The colour (laid over each surface when translucent) moved in steps
 * toward white on dark surfaces, black on light ones, until it reaches
 * `ratio` against every surface; the colour itself when it already does.
 * The result is opaque.
 */
export function raiseContrast(colour: Rgba, surfaces: readonly Rgba[], ratio: number): Rgba {
  const worst = (c: Rgba) => Math.min(...surfaces.map((s) => contrastRatio(over(c, s), s)));
  if (worst(colour) >= ratio) return colour;
  const darkSurfaces = surfaces.filter(isDark).length * 2 >= surfaces.length;
  const target = darkSurfaces ? WHITE : BLACK;
  const start = over(colour, surfaces[0]);
  for (let step = 1; step <= 20; step++) {
    const t = step / 20;
    const moved: Rgba = {
      r: start.r + (target.r - start.r) * t,
      g: start.g + (target.g - start.g) * t,
      b: start.b + (target.b - start.b) * t,
      a: 1,
    };
    if (worst(moved) >= ratio) return moved;
  }
  return target;
}

function toHsl({ r, g, b }: Rgba): [h: number, s: number, l: number] {
  const [rs, gs, bs] = [r / 255, g / 255, b / 255];
  const max = Math.max(rs, gs, bs);
  const min = Math.min(rs, gs, bs);
  const l = (max + min) / 2;
  if (max === min) return [0, 0, l];
  const d = max - min;
  const s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
  let h: number;
  if (max === rs) h = (gs - bs) / d + (gs < bs ? 6 : 0);
  else if (max === gs) h = (bs - rs) / d + 2;
  else h = (rs - gs) / d + 4;
  return [h * 60, s, l];
}

function fromHsl(hue: number, s: number, l: number): Rgba {
  const h = (((hue % 360) + 360) % 360) / 360;
  if (s === 0) return { r: l * 255, g: l * 255, b: l * 255, a: 1 };
  const q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const p = 2 * l - q;
  const part = (t: number) => {
    const u = t < 0 ? t + 1 : t > 1 ? t - 1 : t;
    if (u < 1 / 6) return p + (q - p) * 6 * u;
    if (u < 1 / 2) return q;
    if (u < 2 / 3) return p + (q - p) * (2 / 3 - u) * 6;
    return p;
  };
  return { r: part(h + 1 / 3) * 255, g: part(h) * 255, b: part(h - 1 / 3) * 255, a: 1 };
}

// ---- grading a theme's text -------------------------------------------------

export type ContrastGrade = 'AAA' | 'AA' | 'Low';

export const MIN_TEXT_CONTRAST = 4.5;
const AAA_CONTRAST = 7;

export interface ContrastReport {
  textBgRatio: number;
  accentPanelRatio: number;
  badge: ContrastGrade;
  text: string;
  bg: string;
  accent: string;
  panel: string;
  needsClamp: boolean;
  /** Present only when `needsClamp`. */
  textClamped?: string;
}

function readColour(value: string): Rgba {
  const colour = parseColour(value);
  if (!colour) throw new Error(`Unsupported color format: ${value}`);
  return colour;
}

/** Whole channels, as the hex colour written out would carry them. */
const rounded = (c: Rgba): Rgba => ({ r: Math.round(c.r), g: Math.round(c.g), b: Math.round(c.b), a: c.a });

export function contrastGrade(ratio: number): ContrastGrade {
  if (ratio >= AAA_CONTRAST) return 'AAA';
  if (ratio >= MIN_TEXT_CONTRAST) return 'AA';
  return 'Low';
}

const GRADE_ORDER: readonly ContrastGrade[] = ['Low', 'AA', 'AAA'];
const worseGrade = (a: ContrastGrade, b: ContrastGrade) => (GRADE_ORDER.indexOf(a) <= GRADE_ORDER.indexOf(b) ? a : b);

export interface ClampResult {
  color: string;
  ratio: number;
  clamped: boolean;
}

/**
 * The text colour moved along its own lightness until it reads at `minimum`
 * against the background: from black upwards on a dark background, from
 * white downwards on a light one; the best candidate when none reaches it.
 * Throws for a colour it cannot read.
 */
export function clampTextContrast(colour: string, background: string, minimum = MIN_TEXT_CONTRAST): ClampResult {
  const bg = over(readColour(background), BLACK);
  const text = rounded(over(readColour(colour), bg));
  const ratio = contrastRatio(text, bg);
  if (ratio >= minimum) {
    return { color: HEX.test(colour.trim()) ? colour : toHex(text), ratio, clamped: false };
  }
  const [h, s] = toHsl(text);
  const dark = luminance(bg) < 0.5;
  let best: ClampResult = { color: toHex(text), ratio, clamped: true };
  for (let step = 0; step <= 100; step++) {
    const candidate = rounded(fromHsl(h, s, dark ? step / 100 : 1 - step / 100));
    const candidateRatio = contrastRatio(candidate, bg);
    if (candidateRatio >= minimum) return { color: toHex(candidate), ratio: candidateRatio, clamped: true };
    if (candidateRatio > best.ratio) best = { color: toHex(candidate), ratio: candidateRatio, clamped: true };
  }
  return best;
}

function resolved(theme: ThemeDefinition, registry: ThemeRegistry): ResolvedTheme | null {
  try {
    return resolveTheme(theme, registry);
  } catch {
    return null;
  }
}

/**
 * The theme's text on its background and accent on its panel, graded; null
 * when the theme does not resolve or one of the four colours is unreadable.
 */
export function themeContrastReport(theme: ThemeDefinition, registry: ThemeRegistry = BUILT_IN_REGISTRY): ContrastReport | null {
  const full = resolved(theme, registry);
  if (!full) return null;
  const { text, bg, accent, panel } = full.color;
  const colours = [text, bg, accent, panel].map((c) => (typeof c === 'string' ? parseColour(c) : null));
  if (colours.some((c) => c === null)) return null;
  const [textRgba, bgRgba, accentRgba, panelRgba] = colours as Rgba[];
  const bgOpaque = over(bgRgba, BLACK);
  const panelOpaque = over(panelRgba, bgOpaque);
  const textBgRatio = contrastRatio(over(textRgba, bgOpaque), bgOpaque);
  const accentPanelRatio = contrastRatio(over(accentRgba, panelOpaque), panelOpaque);
  const needsClamp = textBgRatio < MIN_TEXT_CONTRAST;
  return {
    textBgRatio,
    accentPanelRatio,
    badge: worseGrade(contrastGrade(textBgRatio), contrastGrade(accentPanelRatio)),
    text,
    bg,
    accent,
    panel,
    needsClamp,
    ...(needsClamp ? { textClamped: clampTextContrast(text, bg).color } : {}),
  };
}

export interface ClampedTheme {
  theme: ThemeDefinition;
  report: ContrastReport | null;
  clamped: boolean;
}

/** The theme with its text colour nudged to a readable one, unless the writer asked for the original. */
export function withContrastClamp(
  theme: ThemeDefinition,
  useOriginal = false,
  registry: ThemeRegistry = BUILT_IN_REGISTRY,
): ClampedTheme {
  const report = themeContrastReport(theme, registry);
  if (useOriginal || !report?.needsClamp || !report.textClamped) return { theme, report, clamped: false };
  return { theme: { ...theme, color: { ...theme.color, text: report.textClamped } }, report, clamped: true };
}
