import { normaliseLocaleId, type LocaleId } from './locales';

export const LOCALE_STORAGE_KEY = 'quillstead:locale';

function storage(): Storage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    // Some embedders throw on mere access to storage; the locale is then just not remembered.
    return undefined;
  }
}

export function readStoredLocale(): LocaleId {
  try {
    return normaliseLocaleId(storage()?.getItem(LOCALE_STORAGE_KEY));
  } catch {
    return normaliseLocaleId(null);
  }
}

/** Returns false when the choice could not be stored; the switch itself still happens. */
export function writeStoredLocale(locale: LocaleId): boolean {
  try {
    const store = storage();
    if (!store) return false;
    store.setItem(LOCALE_STORAGE_KEY, locale);
    return true;
  } catch {
    return false;
  }
}
