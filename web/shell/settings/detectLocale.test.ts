import { localeFromLanguages } from './detectLocale';

describe('localeFromLanguages', () => {
  it.each([
    [['uk-UA'], 'ua'],
    [['uk'], 'ua'],
    [['ru-RU'], 'ru'],
    [['zh-CN'], 'en'],
    [['ar-EG', 'ru'], 'ru'],
    [['EN-gb'], 'en'],
    [['ua'], 'ua'],
    [['rus'], 'en'],
    [[], 'en'],
    [[undefined, 'fr-FR', 'uk-UA'], 'ua'],
  ])('%j gives %s', (languages, expected) => {
    expect(localeFromLanguages(languages)).toBe(expected);
  });
});
