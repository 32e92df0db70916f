// The shape of a theme file. Every object is strict, so a key the format does
// not know is refused at any depth: nothing but these properties ever reaches
// the engine. Values are only typed here; what they may say is checked after.
import { z } from 'zod';

const text = z.string();
const keys = <K extends string>(names: readonly K[]) =>
  z.strictObject(Object.fromEntries(names.map((n) => [n, text.optional()])) as Record<K, z.ZodOptional<z.ZodString>>);

/** Far above any real theme, well below what a hostile file could make us walk. */
export const MAX_FONT_FACES = 16;
export const MAX_CSS_VARS = 400;

export const COLOR_KEYS = ['bg', 'bg2', 'bgStart', 'bgEnd', 'panel', 'panel2', 'line', 'text', 'textAlt', 'muted', 'accent', 'accent2'] as const;
export const SEMANTIC_KEYS = ['success', 'error', 'warning', 'info'] as const;
export const GLOW_KEYS = ['gold', 'soft'] as const;
export const RADIUS_KEYS = ['sm', 'md', 'lg', 'full'] as const;
export const SHADOW_KEYS = ['sm', 'md', 'lg', 'xl'] as const;
export const FONT_ROLES = ['serif', 'sans', 'mono'] as const;
export const SCALE_KEYS = ['display', 'h1', 'h2', 'h3', 'body', 'bodySm', 'caption', 'mono'] as const;
export const DURATION_KEYS = ['durationFast', 'durationBase', 'durationSlow'] as const;

const fontFace = z.strictObject({
  family: text,
  src: text,
  weight: text.optional(),
  style: text.optional(),
  display: text.optional(),
});

export const themeFileSchema = z.strictObject({
  schemaVersion: z.literal(2),
  id: text.min(1).max(96),
  name: text.min(1).max(200),
  group: z.enum(['dark', 'light', 'color']),
  extends: text.min(1).max(96).optional(),
  color: z
    .strictObject({
      ...keys(COLOR_KEYS).shape,
      semantic: keys(SEMANTIC_KEYS).optional(),
      glow: keys(GLOW_KEYS).optional(),
    })
    .optional(),
  radius: keys(RADIUS_KEYS).optional(),
  shadow: keys(SHADOW_KEYS).optional(),
  border: z
    .strictObject({ width: text.optional(), style: z.enum(['solid', 'dashed', 'double']).optional(), subtle: text.optional() })
    .optional(),
  typography: z
    .strictObject({
      fonts: keys(FONT_ROLES).optional(),
      fontFaces: z.array(fontFace).max(MAX_FONT_FACES).optional(),
      scale: keys(SCALE_KEYS).optional(),
    })
    .optional(),
  motion: z
    .strictObject({ ...keys(DURATION_KEYS).shape, easing: text.optional(), reducedMotion: z.enum(['respect', 'force-off']).optional() })
    .optional(),
  shape: z
    .strictObject({
      button: z.enum(['rounded', 'pill', 'sharp', 'cut']).optional(),
      panel: z.enum(['rounded', 'sharp', 'inset']).optional(),
      input: z.enum(['rounded', 'underline', 'sharp']).optional(),
    })
    .optional(),
  scrollbar: z
    .strictObject({
      width: text.optional(),
      radius: text.optional(),
      thumb: text.optional(),
      track: text.optional(),
      style: z.enum(['overlay', 'classic', 'thin']).optional(),
    })
    .optional(),
  canvas: z
    .strictObject({
      edge: z
        .strictObject({
          style: z.enum(['solid', 'dashed', 'dotted', 'bezier-glow']).optional(),
          width: z.number().min(0).max(64).optional(),
          color: text.optional(),
          dash: text.optional(),
        })
        .optional(),
      node: z.strictObject({ radius: text.optional(), borderWidth: text.optional(), fill: text.optional() }).optional(),
      grid: z
        .strictObject({
          color: text.optional(),
          gap: z.number().min(1).max(400).optional(),
          variant: z.enum(['dots', 'lines', 'cross']).optional(),
        })
        .optional(),
    })
    .optional(),
  icons: z
    .strictObject({
      setId: text.optional(),
      weight: z.enum(['regular', 'bold', 'duotone']).optional(),
      strokeWidth: z.number().min(0.25).max(8).optional(),
    })
    .optional(),
  cssVars: z
    .record(text.max(96), text)
    .refine((vars) => Object.keys(vars).length <= MAX_CSS_VARS, { message: `At most ${MAX_CSS_VARS} custom properties` })
    .optional(),
});

export type ThemeFile = z.infer<typeof themeFileSchema>;
