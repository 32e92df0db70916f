// The six themes that ship with the program, in their fixed list order.
import { BUILT_IN_THEME_IDS, DEFAULT_THEME_ID } from '../settings/themeId';
import { defaultStack } from './fontFamilies';
import { PAPER_LIGHT_CSS_VARS, PAPER_LIGHT_PALETTE } from './paperLightVars';
import type { ResolvedTheme, ThemeDefinition, ThemeGroup, ThemeRegistry } from './types';

export { BUILT_IN_THEME_IDS, DEFAULT_THEME_ID };
export type BuiltInThemeId = (typeof BUILT_IN_THEME_IDS)[number];

const SERIF = defaultStack('serif');
const SANS = defaultStack('sans');
const MONO = defaultStack('mono');

/** The full base set every theme is finally merged over. */
export const LITERARY_DARK: ResolvedTheme = {
  schemaVersion: 2,
  id: 'literary-dark',
  name: 'Literary Dark',
  group: 'dark',
  color: {
    bg: '#0e0e18',
    bg2: '#121522',
    bgStart: '#111321',
    bgEnd: '#0a0b13',
    panel: 'rgba(17,19,29,.86)',
    panel2: 'rgba(11,13,21,.94)',
    line: 'rgba(255,255,255,.07)',
    text: '#f0ede7',
    textAlt: '#c9cddb',
    muted: '#8d91a3',
    accent: '#d4a847',
    accent2: '#e3be6d',
    semantic: { success: '#7fb66a', error: '#8b503b', warning: '#e0913a', info: '#47658f' },
    glow: { gold: 'rgba(212,168,71,.12)', soft: 'rgba(212,168,71,.03)' },
  },
  radius: { sm: '8px', md: '12px', lg: '16px', full: '9999px' },
  shadow: {
    sm: '0 2px 4px rgba(0,0,0,.1)',
    md: '0 4px 12px rgba(0,0,0,.15)',
    lg: '0 12px 32px rgba(0,0,0,.2)',
    xl: '0 20px 48px rgba(0,0,0,.25)',
  },
  border: { width: '1px', style: 'solid', subtle: 'rgba(255,255,255,.07)' },
  typography: {
    fonts: { serif: SERIF, sans: SANS, mono: MONO },
    fontFaces: [],
    scale: {
      display: `700 56px/1.2 ${SERIF}`,
      h1: `700 32px/1.3 ${SERIF}`,
      h2: `600 24px/1.3 ${SERIF}`,
      h3: `600 18px/1.4 ${SANS}`,
      body: `400 16px/1.6 ${SANS}`,
      bodySm: `400 14px/1.6 ${SANS}`,
      caption: `500 12px/1.5 ${SANS}`,
      mono: `400 14px/1.5 ${MONO}`,
    },
  },
  motion: { durationFast: '0.12s', durationBase: '0.16s', durationSlow: '0.24s', easing: 'ease', reducedMotion: 'respect' },
  shape: { button: 'rounded', panel: 'rounded', input: 'rounded' },
  scrollbar: { width: '8px', radius: '6px', thumb: 'rgba(212,168,71,.35)', track: 'rgba(255,255,255,.04)', style: 'thin' },
  canvas: {
    edge: { style: 'solid', width: 2, color: '#d4a847', dash: '' },
    node: { radius: '10px', borderWidth: '1px', fill: 'rgba(17,19,28,.96)' },
    grid: { color: 'rgba(255,255,255,.05)', gap: 20, variant: 'dots' },
  },
  icons: { setId: 'default', weight: 'regular', strokeWidth: 1.5 },
  cssVars: {
    '--color-accent': 'var(--qs-gold)',
    '--color-bg': 'var(--qs-bg)',
    '--color-text': 'var(--qs-text)',
  },
};

/** Properties the four other dark themes share with one value. */
const DARK_SHARED_VARS = {
  '--qs-codex-ai-voice-bg': 'rgba(99,102,241,0.06)',
  '--qs-codex-ai-world-bg': 'rgba(16,185,129,0.06)',
  '--qs-overlay-scrim': 'rgba(0,0,0,0.35)',
  '--qs-kbd-bg': 'rgba(255,255,255,0.1)',
};

const NOIR_INK: ThemeDefinition = {
  schemaVersion: 2,
  id: 'noir-ink',
  name: 'Noir Ink',
  group: 'dark',
  extends: 'literary-dark',
  color: {
    bg: '#0b0c14',
    bg2: '#0f121c',
    bgStart: '#0f111b',
    bgEnd: '#07080f',
    panel: 'rgba(10,12,20,.92)',
    panel2: 'rgba(8,10,16,.96)',
    line: 'rgba(255,255,255,.06)',
    text: '#f3f0ea',
    textAlt: '#cfd2de',
    muted: '#8b8fa2',
    semantic: { success: '#6fa858', error: '#7a4533', info: '#3b5e8d' },
    glow: { gold: 'rgba(212,168,71,.1)', soft: 'rgba(212,168,71,.02)' },
  },
  cssVars: {
    '--qs-bg': '#0b0c14',
    '--qs-bg2': '#0f121c',
    '--qs-bg-start': '#0f111b',
    '--qs-bg-end': '#07080f',
    '--qs-panel': 'rgba(10,12,20,.92)',
    '--qs-panel2': 'rgba(8,10,16,.96)',
    '--qs-text': '#f3f0ea',
    '--qs-muted': '#8b8fa2',
    '--qs-rust': '#7a4533',
    '--qs-line': 'var(--qs-overlay-06)',
    '--qs-blue': '#3b5e8d',
    '--qs-lime': '#6fa858',
    ...DARK_SHARED_VARS,
    '--bg': '#0b0c14',
    '--bg-start': '#0f111b',
    '--bg-end': '#07080f',
    '--panel': 'rgba(10,12,20,.92)',
    '--panel2': 'rgba(8,10,16,.96)',
    '--line': 'var(--qs-overlay-06)',
    '--text': '#f3f0ea',
    '--text-alt': '#cfd2de',
    '--muted': '#8b8fa2',
    '--gold': 'var(--qs-gold)',
    '--gold2': '#e3be6d',
    '--sage': '#4a7c6f',
    '--sage-alt': '#79c3b2',
    '--blue': '#3b5e8d',
    '--rust': '#7a4533',
    '--rust-alt': '#bc735a',
    '--rust-text': '#e2b4a5',
    '--lime': '#6fa858',
    '--glow-blue': 'rgba(52,72,108,.22)',
    '--glow-blue-strong': 'rgba(52,72,108,.12)',
    '--glow-gold': 'rgba(212,168,71,.1)',
    '--glow-gold-strong': 'rgba(212,168,71,.06)',
    '--glow-sage': 'rgba(74,124,111,.07)',
    '--glow-soft': 'rgba(212,168,71,.02)',
    '--shadow-lg': 'var(--qs-shadow-md)',
    '--shadow-md': 'rgba(0,0,0,.38)',
    '--color-accent': 'var(--qs-gold)',
    '--color-bg': 'var(--qs-bg)',
    '--color-text': 'var(--qs-text)',
  },
};

const PAPER_LIGHT: ThemeDefinition = {
  schemaVersion: 2,
  id: 'paper-light',
  name: 'Paper Light',
  group: 'light',
  extends: 'literary-dark',
  color: {
    ...PAPER_LIGHT_PALETTE,
    glow: { gold: 'rgba(196,154,63,.18)', soft: 'rgba(196,154,63,.10)' },
  },
  shadow: {
    sm: '0 2px 4px rgba(80,70,60,.1)',
    md: '0 4px 12px rgba(80,70,60,.25)',
    lg: '0 12px 32px rgba(80,70,60,.22)',
    xl: '0 20px 48px rgba(80,70,60,.28)',
  },
  border: { subtle: PAPER_LIGHT_PALETTE.line },
  scrollbar: { thumb: 'rgba(127,91,24,.35)', track: 'rgba(0,0,0,.04)' },
  canvas: {
    edge: { color: PAPER_LIGHT_PALETTE.accent },
    node: { fill: 'rgba(255,255,255,.96)' },
    grid: { color: 'rgba(0,0,0,.08)' },
  },
  cssVars: PAPER_LIGHT_CSS_VARS,
};

function colourTheme(
  id: string,
  name: string,
  color: ThemeDefinition['color'],
  canvasEdge: string,
  cssVars: Record<string, string>,
  extra: Partial<ThemeDefinition> = {},
): ThemeDefinition {
  return {
    schemaVersion: 2,
    id,
    name,
    group: 'color',
    extends: 'literary-dark',
    color,
    canvas: { edge: { color: canvasEdge } },
    ...extra,
    cssVars,
  };
}

const SAPPHIRE_NIGHT = colourTheme(
  'sapphire-night',
  'Sapphire Night',
  {
    bg: '#0b1324',
    bg2: '#10182d',
    bgStart: '#0d1528',
    bgEnd: '#070b15',
    panel: 'rgba(16,24,45,.88)',
    panel2: 'rgba(11,19,36,.93)',
    line: 'rgba(255,255,255,.065)',
    accent: '#d4a847',
    accent2: '#e3be6d',
    semantic: { info: '#5b7fc2' },
    glow: { gold: 'rgba(212,168,71,.11)' },
  },
  '#5b7fc2',
  {
    '--qs-bg': '#0b1324',
    '--qs-bg2': '#10182d',
    '--qs-panel': 'rgba(16,24,45,.88)',
    '--qs-panel2': 'rgba(11,19,36,.93)',
    '--qs-line': 'rgba(255,255,255,.065)',
    '--qs-blue': '#5b7fc2',
    '--qs-glow-blue': 'rgba(91,127,194,.22)',
    ...DARK_SHARED_VARS,
    '--bg': '#0b1324',
    '--bg-start': '#0d1528',
    '--bg-end': '#070b15',
    '--panel': 'rgba(16,24,45,.88)',
    '--panel2': 'rgba(11,19,36,.93)',
    '--line': 'rgba(255,255,255,.065)',
    '--text': '#f0ede7',
    '--text-alt': '#c9cddb',
    '--muted': '#8d91a3',
    '--gold': 'var(--qs-gold)',
    '--gold2': '#e3be6d',
    '--sage': '#4a7c6f',
    '--sage-alt': '#79c3b2',
    '--blue': '#5b7fc2',
    '--rust': '#8b503b',
    '--rust-alt': '#bc735a',
    '--rust-text': '#e2b4a5',
    '--lime': '#7fb66a',
    '--glow-blue': 'rgba(91,127,194,.22)',
    '--glow-blue-strong': 'rgba(91,127,194,.12)',
    '--glow-gold': 'rgba(212,168,71,.11)',
    '--glow-gold-strong': 'rgba(212,168,71,.065)',
    '--glow-sage': 'var(--qs-glow-sage)',
    '--glow-soft': 'var(--qs-glow-soft)',
    '--shadow-lg': 'rgba(0,0,0,.36)',
    '--shadow-md': 'rgba(0,0,0,.40)',
    '--color-accent': 'var(--qs-blue)',
    '--color-bg': 'var(--qs-bg)',
    '--color-text': 'var(--qs-text)',
  },
);

const SAGE_DUSK = colourTheme(
  'sage-dusk',
  'Sage Dusk',
  {
    bg: '#0d1614',
    bg2: '#121c1a',
    bgStart: '#0f1a17',
    bgEnd: '#070d0b',
    panel: 'rgba(18,28,26,.87)',
    panel2: 'rgba(13,22,20,.92)',
    line: 'rgba(255,255,255,.063)',
    accent: '#d4a847',
    accent2: '#e3be6d',
    glow: { gold: 'rgba(212,168,71,.115)', soft: 'rgba(212,168,71,.032)' },
  },
  '#5d9b8b',
  {
    '--qs-bg': '#0d1614',
    '--qs-bg2': '#121c1a',
    '--qs-panel': 'rgba(18,28,26,.87)',
    '--qs-panel2': 'rgba(13,22,20,.92)',
    '--qs-line': 'rgba(255,255,255,.063)',
    '--qs-sage': '#5d9b8b',
    '--qs-glow-sage': 'rgba(93,155,139,.18)',
    ...DARK_SHARED_VARS,
    '--bg': '#0d1614',
    '--bg-start': '#0f1a17',
    '--bg-end': '#070d0b',
    '--panel': 'rgba(18,28,26,.87)',
    '--panel2': 'rgba(13,22,20,.92)',
    '--line': 'rgba(255,255,255,.063)',
    '--text': '#f0ede7',
    '--text-alt': '#c9cddb',
    '--muted': '#8d91a3',
    '--gold': 'var(--qs-gold)',
    '--gold2': '#e3be6d',
    '--sage': '#5d9b8b',
    '--sage-alt': '#79c3b2',
    '--blue': '#47658f',
    '--rust': '#8b503b',
    '--rust-alt': '#bc735a',
    '--rust-text': '#e2b4a5',
    '--lime': '#7fb66a',
    '--glow-blue': 'var(--qs-glow-blue)',
    '--glow-blue-strong': 'var(--qs-glow-blue-strong)',
    '--glow-gold': 'rgba(212,168,71,.115)',
    '--glow-gold-strong': 'rgba(212,168,71,.068)',
    '--glow-sage': 'rgba(93,155,139,.18)',
    '--glow-soft': 'rgba(212,168,71,.032)',
    '--shadow-lg': 'rgba(0,0,0,.34)',
    '--shadow-md': 'rgba(0,0,0,.37)',
    '--color-accent': 'var(--qs-sage)',
    '--color-bg': 'var(--qs-bg)',
    '--color-text': 'var(--qs-text)',
  },
);

const EMBER_RUST = colourTheme(
  'ember-rust',
  'Ember Rust',
  {
    bg: '#160f11',
    bg2: '#1d1416',
    bgStart: '#1a1214',
    bgEnd: '#090607',
    panel: 'rgba(29,20,22,.88)',
    panel2: 'rgba(22,15,17,.93)',
    line: 'rgba(255,255,255,.06)',
    accent: '#d4a847',
    accent2: '#e3be6d',
    semantic: { error: '#b4684f' },
    glow: { gold: 'rgba(180,104,79,.12)', soft: 'rgba(180,104,79,.035)' },
  },
  '#b4684f',
  {
    '--qs-bg': '#160f11',
    '--qs-bg2': '#1d1416',
    '--qs-panel': 'rgba(29,20,22,.88)',
    '--qs-panel2': 'rgba(22,15,17,.93)',
    '--qs-rust': '#b4684f',
    '--qs-line': 'rgba(255,255,255,.06)',
    '--qs-glow-gold': 'rgba(180,104,79,.12)',
    '--qs-glow-gold-06': 'rgba(180,104,79,.06)',
    '--qs-glow-gold-08': 'rgba(180,104,79,.08)',
    '--qs-glow-gold-15': 'rgba(180,104,79,.15)',
    '--qs-rust-glow-18': 'rgba(180,104,79,.18)',
    '--qs-rust-glow-28': 'rgba(180,104,79,.28)',
    ...DARK_SHARED_VARS,
    '--bg': '#160f11',
    '--bg-start': '#1a1214',
    '--bg-end': '#090607',
    '--panel': 'rgba(29,20,22,.88)',
    '--panel2': 'rgba(22,15,17,.93)',
    '--line': 'var(--qs-overlay-06)',
    '--text': '#f0ede7',
    '--text-alt': '#c9cddb',
    '--muted': '#8d91a3',
    '--gold': 'var(--qs-gold)',
    '--gold2': '#e3be6d',
    '--sage': '#4a7c6f',
    '--sage-alt': '#79c3b2',
    '--blue': '#47658f',
    '--rust': '#b4684f',
    '--rust-alt': '#bc735a',
    '--rust-text': '#e2b4a5',
    '--lime': '#7fb66a',
    '--glow-blue': 'var(--qs-glow-blue)',
    '--glow-blue-strong': 'var(--qs-glow-blue-strong)',
    '--glow-gold': 'rgba(180,104,79,.12)',
    '--glow-gold-strong': 'rgba(180,104,79,.08)',
    '--glow-sage': 'var(--qs-glow-sage)',
    '--glow-soft': 'rgba(180,104,79,.035)',
    '--shadow-lg': 'rgba(0,0,0,.32)',
    '--shadow-md': 'rgba(0,0,0,.36)',
    '--color-accent': 'var(--qs-rust)',
    '--color-bg': 'var(--qs-bg)',
    '--color-text': 'var(--qs-text)',
  },
  { scrollbar: { thumb: 'rgba(180,104,79,.35)' } },
);

export const BUILT_IN_THEMES: readonly ThemeDefinition[] = [
  LITERARY_DARK as ThemeDefinition,
  NOIR_INK,
  PAPER_LIGHT,
  SAPPHIRE_NIGHT,
  SAGE_DUSK,
  EMBER_RUST,
];

export const BUILT_IN_REGISTRY: ThemeRegistry = Object.freeze(
  Object.fromEntries(BUILT_IN_THEMES.map((theme) => [theme.id, theme])),
);

export const THEME_GROUPS: readonly ThemeGroup[] = ['dark', 'light', 'color'];

export interface ThemeSwatch {
  id: string;
  group: ThemeGroup;
  swatch: { background: string; accent: string; foreground: string };
}

/** The property each theme's swatch shows as its accent: its signature colour. */
const SWATCH_ACCENT_VAR: Record<BuiltInThemeId, string> = {
  'literary-dark': '--qs-gold',
  'noir-ink': '--qs-gold',
  'paper-light': '--qs-gold',
  'sapphire-night': '--qs-blue',
  'sage-dusk': '--qs-sage',
  'ember-rust': '--qs-rust',
};

export const themeSwatches: readonly ThemeSwatch[] = BUILT_IN_THEMES.map((theme) => {
  const bg = theme.color?.bg ?? LITERARY_DARK.color.bg;
  const text = theme.color?.text ?? LITERARY_DARK.color.text;
  const accentVar = SWATCH_ACCENT_VAR[theme.id as BuiltInThemeId];
  const accent = theme.cssVars?.[accentVar] ?? theme.color?.accent ?? LITERARY_DARK.color.accent;
  return {
    id: theme.id,
    group: theme.group,
    swatch: { background: `var(--qs-bg, ${bg})`, accent: `var(${accentVar}, ${accent})`, foreground: `var(--qs-text, ${text})` },
  };
});

export function swatchesByGroup(group: ThemeGroup): ThemeSwatch[] {
  return themeSwatches.filter((s) => s.group === group);
}
