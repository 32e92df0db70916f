// One normalisation for every settings value read from storage, so no reader
// ever sees a half-filled or wrongly typed object.
import {
  APP_SETTINGS_KEYS,
  DEFAULT_DETACHED_PAGES,
  defaultAppSettings,
  type AppSettings,
  type DetachedPages,
  type KnownSettingKey,
} from './defaults';
import { normalizeThemeId } from './themeId';
import { z } from 'zod';

const positiveInteger = z.number().int().positive();

// A stored value of the wrong type (a hand-edited file, an old version) would
// break its readers; such a value falls back to the default instead.
const SCHEMAS: Record<Exclude<KnownSettingKey, 'theme' | 'detachedPages'>, z.ZodType> = {
  locale: z.string().min(1),
  localeSetByUser: z.boolean(),
  onboardingComplete: z.boolean(),
  reduceMotion: z.boolean(),
  dyslexiaFont: z.boolean(),
  highContrast: z.boolean(),
  canvasEdgeType: z.string().min(1),
  dailyGoal: z.number().int().nonnegative(),
  fontFamily: z.string(),
  fontSize: positiveInteger,
  uiFontSize: positiveInteger,
  showDailyPrompt: z.boolean(),
  reminderEnabled: z.boolean(),
  reminderTime: z.string().regex(/^([01]\d|2[0-3]):[0-5]\d$/),
  reminderDays: z.array(z.number().int().min(0).max(6)),
  bubbleMenuEnabled: z.boolean(),
  bubbleMenuSize: positiveInteger,
  tourEnabled: z.boolean(),
  shortcuts: z.record(z.string(), z.string()),
  swipeNavEnabled: z.boolean(),
  penName: z.string(),
  rightPanelDetached: z.boolean(),
  detachHintDismissed: z.boolean(),
  autoUpdateCheck: z.boolean(),
};

const plainObject = z.record(z.string(), z.unknown());

export function normalizeDetachedPages(value: unknown): DetachedPages {
  const pages: DetachedPages = { ...DEFAULT_DETACHED_PAGES };
  const stored = plainObject.safeParse(value);
  if (!stored.success) return pages;
  for (const page of Object.keys(pages) as (keyof DetachedPages)[]) {
    const flag = z.boolean().safeParse(stored.data[page]);
    if (flag.success) pages[page] = flag.data;
  }
  return pages;
}

/** Defaults overlaid by the stored keys, known keys in file order, unknown keys after them. */
export function normalizeAppSettings(stored: unknown): AppSettings {
  const parsed = plainObject.safeParse(stored);
  const source: Record<string, unknown> = parsed.success ? parsed.data : {};
  const defaults = defaultAppSettings() as Record<string, unknown>;
  const out: Record<string, unknown> = {};
  for (const key of APP_SETTINGS_KEYS) {
    if (key === 'theme') out.theme = normalizeThemeId(source.theme);
    else if (key === 'detachedPages') out.detachedPages = normalizeDetachedPages(source.detachedPages);
    else {
      // A parsed object or list is the schema's own copy, never the stored one.
      const value = key in source ? SCHEMAS[key].safeParse(source[key]) : null;
      if (value?.success) out[key] = value.data;
      else if (defaults[key] !== undefined) out[key] = defaults[key];
    }
  }
  const known = new Set<string>(APP_SETTINGS_KEYS);
  for (const [key, value] of Object.entries(source)) {
    if (!known.has(key)) out[key] = value;
  }
  return out as AppSettings;
}
