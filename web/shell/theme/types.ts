// The theme format: a JSON record of design tokens (schema version 2).

export type ThemeGroup = 'dark' | 'light' | 'color';

export interface ThemeColors {
  bg: string;
  bg2: string;
  bgStart: string;
  bgEnd: string;
  panel: string;
  panel2: string;
  line: string;
  text: string;
  textAlt: string;
  muted: string;
  accent: string;
  accent2: string;
  semantic: { success: string; error: string; warning: string; info: string };
  glow: { gold: string; soft: string };
}

export interface ThemeFontFace {
  family: string;
  src: string;
  weight?: string;
  style?: string;
  display?: string;
}

export interface ThemeTypography {
  fonts: { serif: string; sans: string; mono: string };
  fontFaces: ThemeFontFace[];
  scale: {
    display: string;
    h1: string;
    h2: string;
    h3: string;
    body: string;
    bodySm: string;
    caption: string;
    mono: string;
  };
}

export interface ThemeCanvas {
  edge: { style: 'solid' | 'dashed' | 'dotted' | 'bezier-glow'; width: number; color: string; dash: string };
  node: { radius: string; borderWidth: string; fill: string };
  grid: { color: string; gap: number; variant: 'dots' | 'lines' | 'cross' };
}

/** A fully resolved theme: every token present. */
export interface ResolvedTheme {
  schemaVersion: 2;
  id: string;
  name: string;
  group: ThemeGroup;
  color: ThemeColors;
  radius: { sm: string; md: string; lg: string; full: string };
  shadow: { sm: string; md: string; lg: string; xl: string };
  border: { width: string; style: 'solid' | 'dashed' | 'double'; subtle: string };
  typography: ThemeTypography;
  motion: {
    durationFast: string;
    durationBase: string;
    durationSlow: string;
    easing: string;
    reducedMotion: 'respect' | 'force-off';
  };
  shape: {
    button: 'rounded' | 'pill' | 'sharp' | 'cut';
    panel: 'rounded' | 'sharp' | 'inset';
    input: 'rounded' | 'underline' | 'sharp';
  };
  scrollbar: { width: string; radius: string; thumb: string; track: string; style: 'overlay' | 'classic' | 'thin' };
  canvas: ThemeCanvas;
  icons: { setId: 'default' | 'literary'; weight: 'regular' | 'bold' | 'duotone'; strokeWidth: number };
  cssVars: Record<string, string>;
}

type DeepPartial<T> = T extends readonly unknown[]
  ? T
  : T extends object
    ? { [K in keyof T]?: DeepPartial<T[K]> }
    : T;

/** A theme as stored or imported: only the identity is required. */
export type ThemeDefinition = DeepPartial<Omit<ResolvedTheme, 'schemaVersion' | 'id' | 'name' | 'group'>> & {
  schemaVersion: 2;
  id: string;
  name: string;
  group: ThemeGroup;
  extends?: string;
};

export type ThemeRegistry = Readonly<Record<string, ThemeDefinition>>;

export type ThemeResolveErrorCode = 'CYCLE' | 'MISSING_BASE';

export class ThemeResolveError extends Error {
  readonly code: ThemeResolveErrorCode;
  constructor(code: ThemeResolveErrorCode, message: string) {
    super(message);
    this.name = 'ThemeResolveError';
    this.code = code;
  }
}

export type FontRole = 'serif' | 'sans' | 'mono';

export interface FontFallbackNote {
  role: FontRole;
  requested: string;
  used: string;
}
