import { createContext, useCallback, useContext, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { englishDictionary, loadDictionary, loadedDictionary } from './dictionaries';
import { applyLocaleToDocument } from './documentLocale';
import { DEFAULT_LOCALE, normaliseLocaleId, type LocaleId } from './locales';
import { readStoredLocale, writeStoredLocale } from './storedLocale';
import { lastKeySegment, translate, type TranslationValues } from './translate';

export type TranslateFn = (key: string, values?: TranslationValues) => string;

export interface I18nContextValue {
  locale: LocaleId;
  setLocale: (locale: string) => void;
  t: TranslateFn;
}

// Outside a provider (isolated tests, stray portals) a component still renders: it shows key names.
const detachedContext: I18nContextValue = {
  locale: DEFAULT_LOCALE,
  setLocale: () => {},
  t: (key) => lastKeySegment(key),
};

const I18nContext = createContext<I18nContextValue>(detachedContext);

// The remembered locale's texts start loading with the entry, while the
// frame's own chunk is still on its way.
const rememberedLocale = readStoredLocale();
if (rememberedLocale !== DEFAULT_LOCALE) void loadDictionary(rememberedLocale).catch(() => {});

/** Speaks English until the locale's texts are loaded (`loadDictionary`). */
export function makeTranslator(locale: LocaleId): TranslateFn {
  const dictionary = loadedDictionary(locale);
  return (key, values) => translate(dictionary, englishDictionary, key, values);
}

function reportLoadFailure(locale: LocaleId, error: unknown): void {
  console.error(`[i18n] the ${locale} texts could not be loaded`, error);
}

export interface I18nProviderProps {
  children?: ReactNode;
  /** Overrides the locale remembered in local storage (tests, detached windows handed a locale). */
  initialLocale?: string;
  /** Told after every `setLocale` once the locale is shown, with the normalised id; the settings file is kept by its own module. */
  onLocaleChange?: (locale: LocaleId) => void;
}

export function I18nProvider({ children, initialLocale, onLocaleChange }: I18nProviderProps) {
  const [startLocale] = useState<LocaleId>(() =>
    initialLocale === undefined ? readStoredLocale() : normaliseLocaleId(initialLocale),
  );
  // Null while the first locale's texts load: the window waits rather than
  // flashing English (or the wrong writing direction) for a moment.
  const [locale, setCurrent] = useState<LocaleId | null>(() => (loadedDictionary(startLocale) ? startLocale : null));
  // Only the latest request is shown, however the loads finish.
  const request = useRef(0);

  useEffect(() => {
    if (locale !== null) return;
    const ticket = request.current;
    loadDictionary(startLocale).then(
      () => {
        if (request.current === ticket) setCurrent(startLocale);
      },
      (error) => {
        reportLoadFailure(startLocale, error);
        if (request.current === ticket) setCurrent(DEFAULT_LOCALE);
      },
    );
    // The first locale is settled once; later switches go through setLocale.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // Before paint, so the first frame already has the right direction.
  useLayoutEffect(() => {
    if (locale !== null) applyLocaleToDocument(locale);
  }, [locale]);

  const setLocale = useCallback(
    (requested: string) => {
      const next = normaliseLocaleId(requested);
      const ticket = ++request.current;
      const show = () => {
        if (request.current !== ticket) return;
        writeStoredLocale(next);
        applyLocaleToDocument(next);
        setCurrent(next);
        onLocaleChange?.(next);
      };
      // Texts already here switch at once; others keep the current locale until they arrive.
      if (loadedDictionary(next)) show();
      else
        loadDictionary(next).then(show, (error) => {
          reportLoadFailure(next, error);
          // A window still waiting for its first texts shows English rather than nothing.
          if (request.current === ticket) setCurrent((shown) => shown ?? DEFAULT_LOCALE);
        });
    },
    [onLocaleChange],
  );

  const value = useMemo<I18nContextValue | null>(
    () => (locale === null ? null : { locale, setLocale, t: makeTranslator(locale) }),
    [locale, setLocale],
  );

  if (value === null) return null;
  return <I18nContext.Provider value={value}>{children}</I18nContext.Provider>;
}

export function useI18n(): I18nContextValue {
  return useContext(I18nContext);
}
