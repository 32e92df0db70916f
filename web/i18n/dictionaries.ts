// English ships with the entry: it is the base every locale falls back on and
// the locale most windows start in. Each other locale is its own chunk, loaded
// when a window first needs it and laid over English once.
import type { Dictionary } from './deepMerge';
import { deepMerge } from './deepMerge';
import type { LocaleId } from './locales';
import en from './dictionaries/en';

export const englishDictionary: Dictionary = en;

type OwnDictionaryModule = { default: Dictionary };

const ownDictionaryLoaders: Record<Exclude<LocaleId, 'en'>, () => Promise<OwnDictionaryModule>> = {
  ru: () => import('./dictionaries/ru'),
  ua: () => import('./dictionaries/ua'),
  zh: () => import('./dictionaries/zh'),
  ar: () => import('./dictionaries/ar'),
};

const merged = new Map<LocaleId, Dictionary>([['en', englishDictionary]]);
const loading = new Map<LocaleId, Promise<Dictionary>>();

/** The locale's texts with English filling their gaps, once loaded; undefined before. */
export function loadedDictionary(locale: LocaleId): Dictionary | undefined {
  return merged.get(locale);
}

/**
 * Loads the locale's texts and lays them over English, once per window. A
 * failed load is forgotten so a later call tries again.
 */
export function loadDictionary(locale: LocaleId): Promise<Dictionary> {
  const ready = merged.get(locale);
  if (ready) return Promise.resolve(ready);
  let pending = loading.get(locale);
  if (!pending) {
    pending = ownDictionaryLoaders[locale as Exclude<LocaleId, 'en'>]()
      .then(({ default: own }) => {
        const dictionary = deepMerge(englishDictionary, own);
        merged.set(locale, dictionary);
        return dictionary;
      })
      .finally(() => loading.delete(locale));
    loading.set(locale, pending);
  }
  return pending;
}
