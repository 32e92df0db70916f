import { act, render, screen } from '@testing-library/react';
import { loadDictionary } from './dictionaries';
import { I18nProvider, useI18n } from './I18nProvider';
import type { LocaleId } from './locales';
import { LOCALE_STORAGE_KEY } from './storedLocale';

function Probe({ textKey = 'common.save', values }: { textKey?: string; values?: Record<string, unknown> }) {
  const { locale, setLocale, t } = useI18n();
  return (
    <div>
      <span data-testid="locale">{locale}</span>
      <span data-testid="text">{t(textKey, values)}</span>
      <button onClick={() => setLocale('ar')}>ar</button>
      <button onClick={() => setLocale('en')}>en</button>
      <button onClick={() => setLocale('uk')}>uk</button>
      <button onClick={() => setLocale('de')}>de</button>
    </div>
  );
}

const root = () => document.documentElement;

/**
 * Waits for the event the provider itself waits for: the locale's texts
 * loaded (the same load it started, a lazily imported chunk), then lets
 * React apply what the provider does with them.
 */
const textsLoaded = (locale: LocaleId) =>
  act(async () => {
    await loadDictionary(locale);
  });

afterEach(() => {
  root().removeAttribute('dir');
  root().removeAttribute('lang');
});

describe('I18nProvider', () => {
  it.each([
    [null, 'en', 'en', 'Save'],
    ['ru', 'ru', 'ru', 'Сохранить'],
    ['uk', 'ua', 'uk', 'Зберегти'],
    ['ua', 'ua', 'uk', 'Зберегти'],
    ['de', 'en', 'en', 'Save'],
    ['ar', 'ar', 'ar', 'حفظ'],
  ])('stored %j starts in %s with lang %s', async (stored, locale, lang, text) => {
    if (stored !== null) localStorage.setItem(LOCALE_STORAGE_KEY, stored);
    render(<I18nProvider><Probe /></I18nProvider>);
    await textsLoaded(locale as LocaleId);
    expect(screen.getByTestId('locale').textContent).toBe(locale);
    expect(screen.getByTestId('text').textContent).toBe(text);
    expect(root().getAttribute('lang')).toBe(lang);
    expect(root().getAttribute('dir')).toBe(locale === 'ar' ? 'rtl' : 'ltr');
  });

  it('switches to Arabic right to left and back, storing each choice and telling the listener', async () => {
    const onLocaleChange = vi.fn();
    render(<I18nProvider onLocaleChange={onLocaleChange}><Probe /></I18nProvider>);

    act(() => screen.getByText('ar').click());
    await textsLoaded('ar');
    expect(root().getAttribute('dir')).toBe('rtl');
    expect(root().getAttribute('lang')).toBe('ar');
    expect(screen.getByTestId('text').textContent).toBe('حفظ');
    expect(localStorage.getItem(LOCALE_STORAGE_KEY)).toBe('ar');

    act(() => screen.getByText('en').click());
    expect(root().getAttribute('dir')).toBe('ltr');
    expect(screen.getByTestId('text').textContent).toBe('Save');
    expect(onLocaleChange.mock.calls).toEqual([['ar'], ['en']]);
  });

  it.each([
    ['uk', 'ua', 'uk'],
    ['de', 'en', 'en'],
  ])('setLocale(%s) makes %s current with lang %s', async (requested, locale, lang) => {
    render(<I18nProvider initialLocale="ru"><Probe /></I18nProvider>);
    await textsLoaded('ru');
    act(() => screen.getByText(requested).click());
    await textsLoaded(locale as LocaleId);
    expect(screen.getByTestId('locale').textContent).toBe(locale);
    expect(root().getAttribute('lang')).toBe(lang);
    expect(localStorage.getItem(LOCALE_STORAGE_KEY)).toBe(locale);
  });

  it('prefers the locale it is handed over the stored one', async () => {
    localStorage.setItem(LOCALE_STORAGE_KEY, 'ru');
    render(<I18nProvider initialLocale="zh"><Probe /></I18nProvider>);
    await textsLoaded('zh');
    expect(screen.getByTestId('locale').textContent).toBe('zh');
  });

  it('falls back to English for a key Chinese leaves untranslated, with placeholders filled', async () => {
    render(
      <I18nProvider initialLocale="zh">
        <Probe textKey="editor.readingTime" values={{ n: 2 }} />
      </I18nProvider>,
    );
    await textsLoaded('zh');
    expect(screen.getByTestId('text').textContent).toBe('~2 min read');
  });

  it('still switches when the choice cannot be stored', async () => {
    const spy = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    try {
      render(<I18nProvider><Probe /></I18nProvider>);
      act(() => screen.getByText('ar').click());
      await textsLoaded('ar');
      expect(screen.getByTestId('locale').textContent).toBe('ar');
      expect(root().getAttribute('dir')).toBe('rtl');
    } finally {
      spy.mockRestore();
    }
  });
});

describe('useI18n outside a provider', () => {
  it('gives English, key names and a harmless setLocale', () => {
    render(<Probe textKey="analytics.gateBody" />);
    expect(screen.getByTestId('locale').textContent).toBe('en');
    expect(screen.getByTestId('text').textContent).toBe('gateBody');
    act(() => screen.getByText('ar').click());
    expect(screen.getByTestId('locale').textContent).toBe('en');
    expect(root().hasAttribute('dir')).toBe(false);
  });
});
