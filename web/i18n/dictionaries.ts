import type { Dictionary } from './deepMerge';
import { deepMerge } from './deepMerge';
import type { LocaleId } from './locales';
import en from './dictionaries/en';
import ru from './dictionaries/ru';
import ua from './dictionaries/ua';
import zh from './dictionaries/zh';
import ar from './dictionaries/ar';

export const englishDictionary: Dictionary = en;

/** The locales' own texts, before English fills their gaps. */
export const ownDictionaries: Record<LocaleId, Dictionary> = { en, ru, ua, zh, ar };

/** Built once: every locale answers every key, English where it has no text of its own. */
export const dictionaries: Record<LocaleId, Dictionary> = {
  en,
  ru: deepMerge(en, ru),
  ua: deepMerge(en, ua),
  zh: deepMerge(en, zh),
  ar: deepMerge(en, ar),
};
