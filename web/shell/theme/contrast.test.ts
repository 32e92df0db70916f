import { BUILT_IN_THEMES } from './builtins';
import {
  clampTextContrast,
  contrastGrade,
  contrastRatio,
  over,
  parseColour,
  raiseContrast,
  themeContrastReport,
  withContrastClamp,
  type Rgba,
} from './contrast';
import { BUILT_IN_REGISTRY } from './builtins';
import type { ThemeDefinition } from './types';
import { highContrastDeclarations, themeColorScheme, themeDeclarationList } from './css';
import { resolveTheme } from './resolve';

const rgb = (r: number, g: number, b: number, a = 1): Rgba => ({ r, g, b, a });
const BLACK = rgb(0, 0, 0);
const base = { schemaVersion: 2 as const, id: 'user:t', name: 'T', group: 'dark' as const };

describe('colour arithmetic', () => {
  it.each([
    ['#fff', rgb(255, 255, 255)],
    ['#0e0e18', rgb(14, 14, 24)],
    ['#00000080', rgb(0, 0, 0, 128 / 255)],
    ['rgba(255,255,255,.07)', rgb(255, 255, 255, 0.07)],
    ['rgb(10 20 30 / 50%)', rgb(10, 20, 30, 0.5)],
    ['#fff8', rgb(255, 255, 255, 0x88 / 255)],
    ['hsl(0, 0%, 100%)', rgb(255, 255, 255)],
    ['hsla(120deg 100% 25% / 0.5)', rgb(0, 127.5, 0, 0.5)],
    ['transparent', rgb(0, 0, 0, 0)],
    ['var(--qs-overlay-06)', null],
    ['oklch(70% 0.1 200)', null],
    ['rgb(300, 0, 0)', null],
    ['hsl(0, 150%, 50%)', null],
  ])('reads %s', (text, expected) => {
    expect(parseColour(text)).toEqual(expected);
  });

  it('gives the WCAG ratios: 21 for black on white, 1 for a colour on itself', () => {
    expect(contrastRatio(rgb(0, 0, 0), rgb(255, 255, 255))).toBeCloseTo(21, 5);
    expect(contrastRatio(rgb(120, 30, 200), rgb(120, 30, 200))).toBe(1);
  });

  it('lays a translucent colour over its surface', () => {
    expect(over(rgb(255, 255, 255, 0.5), rgb(0, 0, 0))).toEqual(rgb(127.5, 127.5, 127.5));
  });

  it('moves a faint colour toward white on dark surfaces and black on light ones until it reaches the ratio', () => {
    const dark = [rgb(14, 14, 24), rgb(20, 22, 34)];
    const raised = raiseContrast(rgb(90, 90, 100), dark, 7);
    expect(Math.min(...dark.map((s) => contrastRatio(raised, s)))).toBeGreaterThanOrEqual(7);
    const light = [rgb(244, 241, 232)];
    const darkened = raiseContrast(rgb(160, 150, 140), light, 7);
    expect(contrastRatio(darkened, light[0])).toBeGreaterThanOrEqual(7);
    expect(darkened.r).toBeLessThan(160);
  });

  it('leaves a colour that already reads at the ratio as it is', () => {
    const text = rgb(240, 237, 231);
    expect(raiseContrast(text, [rgb(14, 14, 24)], 7)).toBe(text);
  });
});

describe.each(BUILT_IN_THEMES.map((theme) => [theme.id, resolveTheme(theme)] as const))('high contrast in %s', (_id, theme) => {
  const declared = themeDeclarationList(theme);
  const raised = new Map(highContrastDeclarations(theme, declared).map(([name, value]) => [name, value] as const));
  const bg = parseColour(theme.color.bg)!;
  const surfaces = [bg, ...[theme.color.panel, theme.color.panel2].map((c) => over(parseColour(c)!, bg))];

  it('raises every text colour to 7:1 on the background and the panels, and the line to 3:1', () => {
    for (const name of ['--qs-text', '--qs-text-alt', '--qs-muted', '--qs-gold', '--qs-gold2']) {
      const value = parseColour(raised.get(name) ?? '');
      expect(value, name).not.toBeNull();
      for (const surface of surfaces) expect(contrastRatio(value!, surface), name).toBeGreaterThanOrEqual(7);
    }
    const line = parseColour(raised.get('--qs-line') ?? '')!;
    for (const surface of surfaces) expect(contrastRatio(line, surface)).toBeGreaterThanOrEqual(3);
  });

  it('tells the engine the scheme its background needs', () => {
    expect(themeColorScheme(theme)).toBe(theme.id === 'paper-light' ? 'light' : 'dark');
  });
});

// Two colours made opaque over black, as the grading reads a theme's text and background.
const ratioOf = (a: string, b: string) => contrastRatio(over(parseColour(a)!, BLACK), over(parseColour(b)!, BLACK));

describe('contrast ratios of fixed pairs', () => {
  // Ratios worked out by hand from the WCAG luminance formula.
  it.each([
    ['#000000', '#ffffff', 21],
    ['#fff', '#000', 21],
    ['#777777', '#888888', 1.26],
    ['#000000', '#888888', 5.92],
    ['rgb(255, 255, 255)', 'rgba(0,0,0,1)', 21],
    ['#767676', '#ffffff', 4.54],
    ['hsl(0, 0%, 100%)', '#000', 21],
  ])('%s on %s is about %f', (a, b, ratio) => {
    expect(ratioOf(a, b)).toBeCloseTo(ratio, 2);
  });

  it('counts a fully transparent colour as its backdrop', () => {
    expect(ratioOf('rgba(255,255,255,0)', '#000')).toBe(1);
  });

  it('refuses to grade a colour it cannot read, naming it', () => {
    expect(() => clampTextContrast('oklch(0.7 0.1 250)', '#000')).toThrow('Unsupported color format: oklch(0.7 0.1 250)');
  });

  it.each([
    [7, 'AAA'],
    [6.99, 'AA'],
    [4.5, 'AA'],
    [4.49, 'Low'],
  ])('grades %f as %s', (ratio, grade) => {
    expect(contrastGrade(ratio)).toBe(grade);
  });
});

describe('clampTextContrast', () => {
  it('leaves readable text as given', () => {
    expect(clampTextContrast('#F0EDE7', '#0e0e18')).toMatchObject({ color: '#F0EDE7', clamped: false });
    expect(clampTextContrast('rgb(240,237,231)', '#0e0e18')).toMatchObject({ color: '#f0ede7', clamped: false });
  });

  it('takes grey on a mid-grey background (counted dark) to black, the first lightness that reads', () => {
    const result = clampTextContrast('#777777', '#888888');
    expect(result).toMatchObject({ color: '#000000', clamped: true });
    expect(result.ratio).toBeCloseTo(5.92, 2);
  });

  it('lightens faint text on a dark background and darkens it on a light one, keeping its hue', () => {
    const dark = clampTextContrast('#3a2a1a', '#0e0e18');
    expect(dark.clamped).toBe(true);
    expect(ratioOf(dark.color, '#0e0e18')).toBeGreaterThanOrEqual(4.5);
    const { r, b } = parseColour(dark.color)!;
    expect(r).toBeGreaterThan(b); // still a warm colour
    const light = clampTextContrast('#d0d0d0', '#f4f1e8');
    expect(ratioOf(light.color, '#f4f1e8')).toBeGreaterThanOrEqual(4.5);
  });

  it('gives the best candidate when none reaches the minimum', () => {
    const result = clampTextContrast('#808080', '#808080', 22);
    expect(result.clamped).toBe(true);
    expect(result.ratio).toBeLessThan(22);
    expect(result.ratio).toBeGreaterThan(5);
  });
});

describe('themeContrastReport and withContrastClamp', () => {
  it('grades the built-ins through their base', () => {
    const report = themeContrastReport(BUILT_IN_REGISTRY['paper-light']);
    expect(report).toMatchObject({ text: '#1f1c18', bg: '#f4f1e8', needsClamp: false });
    expect(report?.textBgRatio).toBeGreaterThan(7);
  });

  it('takes the worse of the two grades as the badge', () => {
    const dullAccent = { ...base, color: { text: '#ffffff', bg: '#000000', accent: '#333333', panel: '#000000' } };
    expect(themeContrastReport(dullAccent)).toMatchObject({ badge: 'Low', needsClamp: false });
  });

  it('leaves a theme ungraded when a colour cannot be read, and never clamps it', () => {
    const theme = { ...base, color: { text: 'oklch(0.3 0 0)', bg: '#000' } } as ThemeDefinition;
    expect(themeContrastReport(theme)).toBeNull();
    expect(withContrastClamp(theme)).toEqual({ theme, report: null, clamped: false });
  });

  it('replaces only the text colour, unless the original is asked for', () => {
    const theme = { ...base, color: { text: '#777777', bg: '#888888', muted: '#999' } } as ThemeDefinition;
    const clamped = withContrastClamp(theme);
    expect(clamped.clamped).toBe(true);
    expect(clamped.theme.color).toEqual({ text: '#000000', bg: '#888888', muted: '#999' });
    expect(theme.color?.text).toBe('#777777');
    expect(withContrastClamp(theme, true)).toMatchObject({ theme, clamped: false });
  });
});
