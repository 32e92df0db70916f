import { BUILT_IN_THEMES } from './builtins';
import { contrastRatio, over, parseColour, raiseContrast, type Rgba } from './contrast';
import { highContrastDeclarations, themeColorScheme, themeDeclarationList } from './css';
import { resolveTheme } from './resolve';

const rgb = (r: number, g: number, b: number, a = 1): Rgba => ({ r, g, b, a });

describe('colour arithmetic', () => {
  it.each([
    ['#fff', rgb(255, 255, 255)],
    ['#0e0e18', rgb(14, 14, 24)],
    ['#00000080', rgb(0, 0, 0, 128 / 255)],
    ['rgba(255,255,255,.07)', rgb(255, 255, 255, 0.07)],
    ['rgb(10 20 30 / 50%)', rgb(10, 20, 30, 0.5)],
    ['var(--qs-overlay-06)', null],
    ['oklch(70% 0.1 200)', null],
    ['rgb(300, 0, 0)', null],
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
