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

// A check answers the value to keep (the reader's own copy of an object or
// list) or `INVALID`. Plain checks rather than a schema library: settings are
// read by the entry before anything is drawn, and its bytes are all parsed
// before the first script runs.
const INVALID: unique symbol = Symbol('invalid');
type Check = (value: unknown) => unknown;

const isPlainObject = (value: unknown): value is Record<string, unknown> => {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  const prototype: unknown = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
};

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const isInteger = (value: unknown): value is number => isNumber(value) && Number.isSafeInteger(value);
const when =
  (test: (value: unknown) => boolean): Check =>
  (value) =>
    test(value) ? value : INVALID;

const boolean = when((value) => typeof value === 'boolean');
const text = when((value) => typeof value === 'string');
const nonEmptyText = when((value) => typeof value === 'string' && value.length >= 1);
const positiveInteger = when((value) => isInteger(value) && value > 0);
const nonNegativeInteger = when((value) => isInteger(value) && value >= 0);
const weekday = (value: unknown) => isInteger(value) && value >= 0 && value <= 6;
const REMINDER_TIME = /^([01]\d|2[0-3]):[0-5]\d$/;

/** A plain object's own entries, copied, when every value passes; otherwise `INVALID`. */
function recordOf(valueOk: (value: unknown) => boolean): (value: unknown) => Record<string, unknown> | typeof INVALID {
  return (value) => {
    if (!isPlainObject(value)) return INVALID;
    const copy: Record<string, unknown> = {};
    for (const key of Object.keys(value)) {
      if (!valueOk(value[key])) return INVALID;
      // Defined, not assigned: a stored "__proto__" key stays a key.
      Object.defineProperty(copy, key, { value: value[key], enumerable: true, writable: true, configurable: true });
    }
    return copy;
  };
}

// A stored value of the wrong type (a hand-edited file, an old version) would
// break its readers; such a value falls back to the default instead.
const SCHEMAS: Record<Exclude<KnownSettingKey, 'theme' | 'detachedPages'>, Check> = {
  locale: nonEmptyText,
  localeSetByUser: boolean,
  onboardingComplete: boolean,
  reduceMotion: boolean,
  dyslexiaFont: boolean,
  highContrast: boolean,
  canvasEdgeType: nonEmptyText,
  dailyGoal: nonNegativeInteger,
  fontFamily: text,
  fontSize: positiveInteger,
  uiFontSize: positiveInteger,
  showDailyPrompt: boolean,
  reminderEnabled: boolean,
  reminderTime: when((value) => typeof value === 'string' && REMINDER_TIME.test(value)),
  reminderDays: (value) => (Array.isArray(value) && value.every(weekday) ? [...value] : INVALID),
  bubbleMenuEnabled: boolean,
  bubbleMenuSize: positiveInteger,
  tourEnabled: boolean,
  shortcuts: recordOf((value) => typeof value === 'string'),
  swipeNavEnabled: boolean,
  penName: text,
  rightPanelDetached: boolean,
  detachHintDismissed: boolean,
  autoUpdateCheck: boolean,
};

const plainObject = recordOf(() => true);

export function normalizeDetachedPages(value: unknown): DetachedPages {
  const pages: DetachedPages = { ...DEFAULT_DETACHED_PAGES };
  const stored = plainObject(value);
  if (stored === INVALID) return pages;
  for (const page of Object.keys(pages) as (keyof DetachedPages)[]) {
    const flag = stored[page];
    if (typeof flag === 'boolean') pages[page] = flag;
  }
  return pages;
}

/** Defaults overlaid by the stored keys, known keys in file order, unknown keys after them. */
export function normalizeAppSettings(stored: unknown): AppSettings {
  const parsed = plainObject(stored);
  const source: Record<string, unknown> = parsed === INVALID ? {} : parsed;
  const defaults = defaultAppSettings() as Record<string, unknown>;
  const out: Record<string, unknown> = {};
  for (const key of APP_SETTINGS_KEYS) {
    if (key === 'theme') out.theme = normalizeThemeId(source.theme);
    else if (key === 'detachedPages') out.detachedPages = normalizeDetachedPages(source.detachedPages);
    else {
      // A parsed object or list is the schema's own copy, never the stored one.
      const value = key in source ? SCHEMAS[key](source[key]) : INVALID;
      if (value !== INVALID) out[key] = value;
      else if (defaults[key] !== undefined) out[key] = defaults[key];
    }
  }
  const known = new Set<string>(APP_SETTINGS_KEYS);
  for (const [key, value] of Object.entries(source)) {
    if (!known.has(key)) out[key] = value;
  }
  return out as AppSettings;
}
