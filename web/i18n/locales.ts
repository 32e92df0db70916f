export type LocaleId = 'en' | 'ru' | 'ua' | 'zh' | 'ar';

export const LOCALE_IDS: readonly LocaleId[] = ['en', 'ru', 'ua', 'zh', 'ar'];

export const DEFAULT_LOCALE: LocaleId = 'en';

/** Each locale's English name, for the language pickers. */
export const localeLabels: Record<LocaleId, string> = {
  ru: 'Russian',
  en: 'English',
  ua: 'Ukrainian',
  zh: 'Chinese',
  ar: 'Arabic',
};

export function isLocaleId(value: unknown): value is LocaleId {
  return typeof value === 'string' && (LOCALE_IDS as readonly string[]).includes(value);
}

/**
 * Turns a stored or requested id into one of ours. "uk" is the standard tag
 * for Ukrainian and may arrive from older settings or the browser; the program
 * itself calls the locale "ua". Anything unknown means English.
 */
export function normaliseLocaleId(value: unknown): LocaleId {
  if (value === 'uk') return 'ua';
  return isLocaleId(value) ? value : DEFAULT_LOCALE;
}

export function textDirection(locale: LocaleId): 'rtl' | 'ltr' {
  return locale === 'ar' ? 'rtl' : 'ltr';
}

/**
 * The language tag for the document's `lang` attribute. Our id "ua" is a
 * country code, not a language; screen readers, spell checking and
 * hyphenation need the real tag "uk".
 */
export function languageTag(locale: LocaleId): string {
  return locale === 'ua' ? 'uk' : locale;
}
