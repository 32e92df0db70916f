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

type Check = (value: unknown) => boolean;

const isBoolean: Check = (v) => typeof v === 'boolean';
const isString: Check = (v) => typeof v === 'string';
const isPositiveInteger: Check = (v) => typeof v === 'number' && Number.isInteger(v) && v > 0;
const isNonNegativeInteger: Check = (v) => typeof v === 'number' && Number.isInteger(v) && v >= 0;
const isClockTime: Check = (v) => typeof v === 'string' && /^([01]\d|2[0-3]):[0-5]\d$/.test(v);
const isWeekdayList: Check = (v) =>
  Array.isArray(v) && v.every((d) => typeof d === 'number' && Number.isInteger(d) && d >= 0 && d <= 6);
const isPlainObject: Check = (v) => typeof v === 'object' && v !== null && !Array.isArray(v);
const isShortcutOverlay: Check = (v) => isPlainObject(v) && Object.values(v as object).every(isString);

// A stored value of the wrong type (a hand-edited file, an old version) would
// break its readers; such a value falls back to the default instead.
const CHECKS: Record<Exclude<KnownSettingKey, 'theme' | 'detachedPages'>, Check> = {
  locale: (v) => typeof v === 'string' && v !== '',
  localeSetByUser: isBoolean,
  onboardingComplete: isBoolean,
  reduceMotion: isBoolean,
  dyslexiaFont: isBoolean,
  highContrast: isBoolean,
  canvasEdgeType: (v) => typeof v === 'string' && v !== '',
  dailyGoal: isNonNegativeInteger,
  fontFamily: isString,
  fontSize: isPositiveInteger,
  uiFontSize: isPositiveInteger,
  showDailyPrompt: isBoolean,
  reminderEnabled: isBoolean,
  reminderTime: isClockTime,
  reminderDays: isWeekdayList,
  bubbleMenuEnabled: isBoolean,
  bubbleMenuSize: isPositiveInteger,
  tourEnabled: isBoolean,
  shortcuts: isShortcutOverlay,
  swipeNavEnabled: isBoolean,
  penName: isString,
  rightPanelDetached: isBoolean,
  detachHintDismissed: isBoolean,
  autoUpdateCheck: isBoolean,
};

export function normalizeDetachedPages(value: unknown): DetachedPages {
  const pages: DetachedPages = { ...DEFAULT_DETACHED_PAGES };
  if (!isPlainObject(value)) return pages;
  for (const page of Object.keys(pages) as (keyof DetachedPages)[]) {
    const flag = (value as Record<string, unknown>)[page];
    if (typeof flag === 'boolean') pages[page] = flag;
  }
  return pages;
}

/** Defaults overlaid by the stored keys, known keys in file order, unknown keys after them. */
export function normalizeAppSettings(stored: unknown): AppSettings {
  const source: Record<string, unknown> = isPlainObject(stored) ? (stored as Record<string, unknown>) : {};
  const defaults = defaultAppSettings() as Record<string, unknown>;
  const out: Record<string, unknown> = {};
  for (const key of APP_SETTINGS_KEYS) {
    if (key === 'theme') out.theme = normalizeThemeId(source.theme);
    else if (key === 'detachedPages') out.detachedPages = normalizeDetachedPages(source.detachedPages);
    else if (key in source && CHECKS[key](source[key])) out[key] = cloneJson(source[key]);
    else if (defaults[key] !== undefined) out[key] = defaults[key];
  }
  const known = new Set<string>(APP_SETTINGS_KEYS);
  for (const [key, value] of Object.entries(source)) {
    if (!known.has(key)) out[key] = value;
  }
  return out as AppSettings;
}

function cloneJson<T>(value: T): T {
  return typeof value === 'object' && value !== null ? (JSON.parse(JSON.stringify(value)) as T) : value;
}
