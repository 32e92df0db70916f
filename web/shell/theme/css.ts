// The theme as CSS. Rules are built as data (selector + declarations) so the
// engine can write them through the CSSOM; `themeToCss` gives the same rules
// as text for miniatures and comparison.
import { isDark, over, parseColour, raiseContrast, toHex, type Rgba } from './contrast';
import { fontStack } from './fontStacks';
import type { LocalFontLike } from './fontStacks';
import type { ResolvedTheme } from './types';

export type Declaration = readonly [name: string, value: string, important?: boolean];

export interface ThemeRule {
  selector: string;
  declarations: Declaration[];
}

/** The id inside a double-quoted attribute selector, escaped as CSS requires. */
export function cssAttributeString(value: string): string {
  let out = '';
  for (const ch of value) {
    const code = ch.codePointAt(0)!;
    if (ch === '"' || ch === '\\') out += `\\${ch}`;
    else if (code < 0x20 || code === 0x7f) out += `\\${code.toString(16)} `;
    else out += ch;
  }
  return `"${out}"`;
}

export function themeSelector(id: string): string {
  return `:root[data-theme=${cssAttributeString(id)}]`;
}

function tokenDeclarations(theme: ResolvedTheme, localFonts: readonly LocalFontLike[]): Declaration[] {
  const { color, radius, shadow, border, typography: type, motion, scrollbar, canvas, icons } = theme;
  return [
    ['--qs-bg', color.bg],
    ['--qs-bg2', color.bg2],
    ['--qs-bg-start', color.bgStart],
    ['--qs-bg-end', color.bgEnd],
    ['--qs-panel', color.panel],
    ['--qs-panel2', color.panel2],
    ['--qs-line', color.line],
    ['--qs-text', color.text],
    ['--qs-text-alt', color.textAlt],
    ['--qs-muted', color.muted],
    ['--qs-gold', color.accent],
    ['--qs-gold2', color.accent2],
    ['--qs-lime', color.semantic.success],
    ['--qs-rust', color.semantic.error],
    ['--qs-color-warning', color.semantic.warning],
    ['--qs-blue', color.semantic.info],
    ['--qs-glow-gold', color.glow.gold],
    ['--qs-glow-soft', color.glow.soft],
    ['--qs-radius-sm', radius.sm],
    ['--qs-radius-md', radius.md],
    ['--qs-radius-lg', radius.lg],
    ['--qs-radius-full', radius.full],
    ['--qs-box-shadow-sm', shadow.sm],
    ['--qs-box-shadow-md', shadow.md],
    ['--qs-box-shadow-lg', shadow.lg],
    ['--qs-box-shadow-xl', shadow.xl],
    ['--qs-border-width', border.width],
    ['--qs-border-style', border.style],
    ['--qs-border-subtle', border.subtle],
    ['--qs-serif', fontStack('serif', type.fonts.serif, localFonts)],
    ['--qs-sans', fontStack('sans', type.fonts.sans, localFonts)],
    ['--qs-mono', fontStack('mono', type.fonts.mono, localFonts)],
    ['--qs-type-display', type.scale.display],
    ['--qs-type-heading-1', type.scale.h1],
    ['--qs-type-heading-2', type.scale.h2],
    ['--qs-type-heading-3', type.scale.h3],
    ['--qs-type-body', type.scale.body],
    ['--qs-type-body-sm', type.scale.bodySm],
    ['--qs-type-caption', type.scale.caption],
    ['--qs-type-mono', type.scale.mono],
    ['--qs-motion-fast', motion.durationFast],
    ['--qs-motion-base', motion.durationBase],
    ['--qs-motion-slow', motion.durationSlow],
    ['--qs-motion-ease', motion.easing],
    ['--qs-motion-reduced', motion.reducedMotion],
    ['--qs-scrollbar-width', scrollbar.width],
    ['--qs-scrollbar-thumb', scrollbar.thumb],
    ['--qs-scrollbar-track', scrollbar.track],
    ['--qs-scrollbar-radius', scrollbar.radius],
    ['--qs-scrollbar-style', scrollbar.style],
    ['--qs-canvas-edge-style', canvas.edge.style],
    ['--qs-canvas-edge-width', String(canvas.edge.width)],
    ['--qs-canvas-edge-color', canvas.edge.color],
    ['--qs-canvas-edge-dash', canvas.edge.dash],
    ['--qs-canvas-node-radius', canvas.node.radius],
    ['--qs-canvas-node-border-width', canvas.node.borderWidth],
    ['--qs-canvas-node-fill', canvas.node.fill],
    ['--qs-canvas-grid-color', canvas.grid.color],
    ['--qs-canvas-grid-gap', String(canvas.grid.gap)],
    ['--qs-canvas-grid-variant', canvas.grid.variant],
    ['--qs-icon-set', icons.setId],
    ['--qs-icon-weight', icons.weight],
    ['--qs-icon-stroke', String(icons.strokeWidth)],
  ];
}

function radiusAliases(theme: ResolvedTheme): Declaration[] {
  const { sm, md, lg, full } = theme.radius;
  return [
    ['--qs-r-xs', sm],
    ['--qs-r-sm', sm],
    ['--qs-r-md', md],
    ['--qs-r-tab', md],
    ['--qs-r-input', md],
    ['--qs-r-card', lg],
    ['--qs-r-lg', lg],
    ['--qs-r-xl', lg],
    ['--qs-r-pill', full],
  ];
}

/** The root rule's declarations: tokens, then `cssVars`, then the radius aliases. */
export function themeDeclarationList(theme: ResolvedTheme, localFonts: readonly LocalFontLike[] = []): Declaration[] {
  return [...tokenDeclarations(theme, localFonts), ...Object.entries(theme.cssVars), ...radiusAliases(theme)];
}

const BUTTON_SELECTOR = '.qs-btn,.qs-mob-chrome-btn';
const PANEL_SELECTOR = '.qs-panel,.glass,.window,.glass-soft,.qs-mob-chrome-panel';
const INPUT_SELECTOR = '.qs-input';

const BUTTON_SHAPES: Record<ResolvedTheme['shape']['button'], Declaration[]> = {
  rounded: [['border-radius', 'var(--qs-radius-md)'], ['clip-path', 'none']],
  pill: [['border-radius', 'var(--qs-radius-full)'], ['clip-path', 'none']],
  sharp: [['border-radius', '0'], ['clip-path', 'none']],
  cut: [
    ['border-radius', '0'],
    ['clip-path', 'polygon(0 0,calc(100% - 8px) 0,100% 8px,100% 100%,8px 100%,0 calc(100% - 8px))'],
  ],
};
const PANEL_SHAPES: Record<ResolvedTheme['shape']['panel'], Declaration[]> = {
  rounded: [['border-radius', 'var(--qs-radius-lg)']],
  sharp: [['border-radius', '0']],
  inset: [['border-radius', 'var(--qs-radius-md)'], ['box-shadow', 'inset 0 0 0 1px var(--qs-line)']],
};
const INPUT_SHAPES: Record<ResolvedTheme['shape']['input'], Declaration[]> = {
  rounded: [['border-radius', 'var(--qs-radius-md)'], ['border-bottom-width', 'var(--qs-border-width)']],
  underline: [['border-radius', '0'], ['border-bottom-width', '2px']],
  sharp: [['border-radius', '0'], ['border-bottom-width', 'var(--qs-border-width)']],
};

export function themeShapeRules(theme: ResolvedTheme): ThemeRule[] {
  return [
    { selector: BUTTON_SELECTOR, declarations: BUTTON_SHAPES[theme.shape.button] },
    { selector: PANEL_SELECTOR, declarations: PANEL_SHAPES[theme.shape.panel] },
    { selector: INPUT_SELECTOR, declarations: INPUT_SHAPES[theme.shape.input] },
  ];
}

export function themeScrollbarRules(theme: ResolvedTheme): ThemeRule[] {
  const { style, thumb, track, radius } = theme.scrollbar;
  const width = style === 'overlay' ? '0px' : style === 'classic' ? '12px' : style === 'thin' ? '8px' : theme.scrollbar.width;
  const scrollbarWidth = style === 'overlay' ? 'none' : style === 'thin' ? 'thin' : 'auto';
  return [
    { selector: '*', declarations: [['scrollbar-width', scrollbarWidth], ['scrollbar-color', `${thumb} ${track}`]] },
    { selector: '::-webkit-scrollbar', declarations: [['width', width], ['height', width]] },
    { selector: '::-webkit-scrollbar-track', declarations: [['background', track], ['border-radius', radius]] },
    { selector: '::-webkit-scrollbar-thumb', declarations: [['background', thumb], ['border-radius', radius]] },
  ];
}

function motionRules(theme: ResolvedTheme): ThemeRule[] {
  if (theme.motion.reducedMotion !== 'force-off') return [];
  return [
    { selector: ':root', declarations: [['--qs-motion-fast', '0s'], ['--qs-motion-base', '0s'], ['--qs-motion-slow', '0s']] },
    {
      selector: '*,*::before,*::after',
      declarations: [
        ['animation-duration', '.01ms', true],
        ['animation-iteration-count', '1', true],
        ['transition-duration', '.01ms', true],
      ],
    },
  ];
}

/** Text tokens high contrast raises to 7:1 against every surface, and the line that edges controls (3:1). */
const HIGH_CONTRAST_TEXT = ['--qs-text', '--qs-text-alt', '--qs-text-meta', '--qs-muted', '--qs-gold', '--qs-gold2'];
const TEXT_RATIO = 7;
const LINE_RATIO = 3;

function surfacesOf(theme: ResolvedTheme): Rgba[] | null {
  const bg = parseColour(theme.color.bg);
  if (!bg) return null;
  const base = bg.a < 1 ? over(bg, { r: 0, g: 0, b: 0, a: 1 }) : bg;
  const laid = [theme.color.bg2, theme.color.bgStart, theme.color.bgEnd, theme.color.panel, theme.color.panel2]
    .map(parseColour)
    .filter((c): c is Rgba => c !== null)
    .map((c) => over(c, base));
  return [base, ...laid];
}

/**
 * The high-contrast setting's values for this theme: each text colour moved
 * until it reads at 7:1 on the theme's backgrounds and panels, the line to
 * 3:1. Colours written in forms a ratio cannot be computed for stay.
 */
export function highContrastDeclarations(theme: ResolvedTheme, declared: readonly Declaration[]): Declaration[] {
  const surfaces = surfacesOf(theme);
  if (!surfaces) return [];
  const values = new Map(declared.map(([name, value]) => [name, value]));
  const out: Declaration[] = [];
  for (const name of HIGH_CONTRAST_TEXT) {
    const colour = parseColour(values.get(name) ?? '');
    if (colour) out.push([name, toHex(raiseContrast(colour, surfaces, TEXT_RATIO))]);
  }
  // A line written as a reference (or not at all readable) starts from the muted text.
  const line = parseColour(values.get('--qs-line') ?? '') ?? parseColour(theme.color.muted);
  if (line) out.push(['--qs-line', toHex(raiseContrast(line, surfaces, LINE_RATIO))]);
  return out;
}

/** Whether the theme's background is dark, for the engine's own drawing of controls. */
export function themeColorScheme(theme: ResolvedTheme): 'dark' | 'light' {
  const surfaces = surfacesOf(theme);
  if (surfaces) return isDark(surfaces[0]) ? 'dark' : 'light';
  return theme.group === 'light' ? 'light' : 'dark';
}

export function themeRules(theme: ResolvedTheme, localFonts: readonly LocalFontLike[] = []): ThemeRule[] {
  const root = themeSelector(theme.id);
  const declarations = themeDeclarationList(theme, localFonts);
  return [
    { selector: root, declarations },
    ...themeShapeRules(theme),
    ...themeScrollbarRules(theme),
    ...motionRules(theme),
    // The engine draws drop-down lists, their option lists, date pickers and
    // scroll bars itself; told the scheme, it draws them dark or light with the theme.
    { selector: root, declarations: [['color-scheme', themeColorScheme(theme)]] },
    { selector: `${root}[data-high-contrast="true"]`, declarations: highContrastDeclarations(theme, declarations) },
  ];
}

function declarationText(declarations: readonly Declaration[]): string {
  return declarations.map(([name, value, important]) => `${name}:${value}${important ? '!important' : ''};`).join('');
}

export function rulesToCss(rules: readonly ThemeRule[]): string {
  return rules.map((rule) => `${rule.selector}{${declarationText(rule.declarations)}}`).join('');
}

export function themeDeclarations(theme: ResolvedTheme, localFonts: readonly LocalFontLike[] = []): string {
  return declarationText(themeDeclarationList(theme, localFonts));
}

export function themeShapeCss(theme: ResolvedTheme): string {
  return rulesToCss(themeShapeRules(theme));
}

export function themeScrollbarCss(theme: ResolvedTheme): string {
  return rulesToCss(themeScrollbarRules(theme));
}

export function themeToCss(theme: ResolvedTheme, localFonts: readonly LocalFontLike[] = []): string {
  return rulesToCss(themeRules(theme, localFonts));
}
