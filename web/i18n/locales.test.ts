import { languageTag, localeLabels, normaliseLocaleId, textDirection } from './locales';
import { LOCALE_STORAGE_KEY, readStoredLocale } from './storedLocale';

describe('locale ids', () => {
  it.each([
    ['en', 'en'], ['ru', 'ru'], ['ua', 'ua'], ['zh', 'zh'], ['ar', 'ar'],
    ['uk', 'ua'], ['de', 'en'], ['', 'en'], [null, 'en'], [undefined, 'en'], ['RU', 'en'], [7, 'en'],
  ])('%j is read as %s', (stored, expected) => {
    expect(normaliseLocaleId(stored)).toBe(expected);
  });

  it.each([
    ['en', 'ltr', 'en'], ['ru', 'ltr', 'ru'], ['ua', 'ltr', 'uk'], ['zh', 'ltr', 'zh'], ['ar', 'rtl', 'ar'],
  ] as const)('%s is written %s with the language tag %s', (locale, dir, lang) => {
    expect(textDirection(locale)).toBe(dir);
    expect(languageTag(locale)).toBe(lang);
  });

  it('names every locale in English', () => {
    expect(localeLabels).toEqual({ ru: 'Russian', en: 'English', ua: 'Ukrainian', zh: 'Chinese', ar: 'Arabic' });
  });
});

describe('readStoredLocale', () => {
  it.each([
    [null, 'en'], ['uk', 'ua'], ['de', 'en'], ['ar', 'ar'],
  ])('stored %j starts in %s', (stored, expected) => {
    if (stored !== null) localStorage.setItem(LOCALE_STORAGE_KEY, stored);
    expect(readStoredLocale()).toBe(expected);
  });

  it('starts in English when storage cannot be read', () => {
    const spy = vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('SecurityError');
    });
    try {
      expect(readStoredLocale()).toBe('en');
    } finally {
      spy.mockRestore();
    }
  });
});
