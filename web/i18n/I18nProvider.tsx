import { createContext, useCallback, useContext, useLayoutEffect, useMemo, useState, type ReactNode } from 'react';
import { dictionaries, englishDictionary } from './dictionaries';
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

export function makeTranslator(locale: LocaleId): TranslateFn {
  const dictionary = dictionaries[locale];
  return (key, values) => translate(dictionary, englishDictionary, key, values);
}

export interface I18nProviderProps {
  children?: ReactNode;
  /** Overrides the locale remembered in local storage (tests, detached windows handed a locale). */
  initialLocale?: string;
  /** Told after every `setLocale`, with the normalised id; the settings file is kept by its own module. */
  onLocaleChange?: (locale: LocaleId) => void;
}

export function I18nProvider({ children, initialLocale, onLocaleChange }: I18nProviderProps) {
  const [locale, setCurrent] = useState<LocaleId>(() =>
    initialLocale === undefined ? readStoredLocale() : normaliseLocaleId(initialLocale),
  );

  // Before paint, so the first frame already has the right direction.
  useLayoutEffect(() => {
    applyLocaleToDocument(locale);
  }, [locale]);

  const setLocale = useCallback(
    (requested: string) => {
      const next = normaliseLocaleId(requested);
      writeStoredLocale(next);
      applyLocaleToDocument(next);
      setCurrent(next);
      onLocaleChange?.(next);
    },
    [onLocaleChange],
  );

  const value = useMemo<I18nContextValue>(
    () => ({ locale, setLocale, t: makeTranslator(locale) }),
    [locale, setLocale],
  );

  return <I18nContext.Provider value={value}>{children}</I18nContext.Provider>;
}

export function useI18n(): I18nContextValue {
  return useContext(I18nContext);
}
