// Colour arithmetic for the theme's contrast: the WCAG relative luminance
// and contrast ratio, colours laid over one another, and a colour moved
// toward black or white until it reaches a ratio. Only the forms a ratio can
// be computed for are read (hex and rgb/rgba); anything else gives null and
// is left as the theme wrote it.

export interface Rgba {
  r: number;
  g: number;
  b: number;
  /** 0..1 */
  a: number;
}

const HEX = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
const RGB = /^rgba?\(\s*([\d.]+%?)\s*[,\s]\s*([\d.]+%?)\s*[,\s]\s*([\d.]+%?)\s*(?:[,/]\s*([\d.]+%?)\s*)?\)$/i;

function channel(text: string): number {
  return text.endsWith('%') ? (parseFloat(text) / 100) * 255 : parseFloat(text);
}

function alpha(text: string | undefined): number {
  if (text === undefined) return 1;
  return text.endsWith('%') ? parseFloat(text) / 100 : parseFloat(text);
}

export function parseColour(value: string): Rgba | null {
  const v = value.trim();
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
    if ([colour.r, colour.g, colour.b].every((c) => c >= 0 && c <= 255) && colour.a >= 0 && colour.a <= 1) return colour;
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
  const target: Rgba = darkSurfaces ? { r: 255, g: 255, b: 255, a: 1 } : { r: 0, g: 0, b: 0, a: 1 };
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
