// The provider over locale texts that arrive when the test says so (or never).
import { act, render, screen } from '@testing-library/react';
import type { Dictionary } from './deepMerge';
import type { LocaleId } from './locales';

const loads = vi.hoisted(() => ({
  ready: new Map<string, Dictionary>(),
  pending: new Map<string, { resolve: () => void; reject: (error: Error) => void }>(),
}));

vi.mock('./dictionaries', async (importActual) => {
  const actual = await importActual<typeof import('./dictionaries')>();
  const texts: Record<string, Dictionary> = {
    ru: { common: { save: 'Сохранить' } },
    ar: { common: { save: 'حفظ' } },
  };
  return {
    englishDictionary: actual.englishDictionary,
    loadedDictionary: (locale: LocaleId) => (locale === 'en' ? actual.englishDictionary : loads.ready.get(locale)),
    loadDictionary: (locale: LocaleId) =>
      new Promise<Dictionary>((resolve, reject) => {
        loads.pending.set(locale, {
          resolve: () => {
            loads.ready.set(locale, texts[locale]);
            resolve(texts[locale]);
          },
          reject,
        });
      }),
  };
});

const { I18nProvider, useI18n } = await import('./I18nProvider');
const { LOCALE_STORAGE_KEY } = await import('./storedLocale');

function Probe() {
  const { locale, setLocale, t } = useI18n();
  return (
    <div>
      <span data-testid="shown">{`${locale}:${t('common.save')}`}</span>
      <button onClick={() => setLocale('ar')}>ar</button>
      <button onClick={() => setLocale('ru')}>ru</button>
    </div>
  );
}

const shown = () => screen.queryByTestId('shown')?.textContent ?? null;
const settle = async (locale: string, outcome: 'arrives' | 'fails') => {
  const load = loads.pending.get(locale)!;
  loads.pending.delete(locale);
  await act(async () => (outcome === 'arrives' ? load.resolve() : load.reject(new Error('chunk missing'))));
};

beforeEach(() => {
  loads.ready.clear();
  loads.pending.clear();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
  document.documentElement.removeAttribute('dir');
  document.documentElement.removeAttribute('lang');
});

describe('a locale whose texts are not loaded yet', () => {
  it.each([
    ['arrives', 'ru:Сохранить', 'ru'],
    ['fails', 'en:Save', 'en'],
  ] as const)('the first one: the window waits, then shows it when it %s (%s)', async (outcome, text, lang) => {
    render(<I18nProvider initialLocale="ru"><Probe /></I18nProvider>);
    expect(shown()).toBeNull();
    await settle('ru', outcome);
    expect(shown()).toBe(text);
    expect(document.documentElement.getAttribute('lang')).toBe(lang);
  });

  it('a switch keeps the current texts and direction until the new ones arrive, then stores the choice', async () => {
    const onLocaleChange = vi.fn();
    render(<I18nProvider initialLocale="en" onLocaleChange={onLocaleChange}><Probe /></I18nProvider>);
    act(() => screen.getByText('ar').click());
    expect(shown()).toBe('en:Save');
    expect(document.documentElement.getAttribute('dir')).toBe('ltr');
    expect(localStorage.getItem(LOCALE_STORAGE_KEY)).toBeNull();

    await settle('ar', 'arrives');
    expect(shown()).toBe('ar:حفظ');
    expect(document.documentElement.getAttribute('dir')).toBe('rtl');
    expect(localStorage.getItem(LOCALE_STORAGE_KEY)).toBe('ar');
    expect(onLocaleChange.mock.calls).toEqual([['ar']]);
  });

  it('only the latest switch is shown, whichever load finishes last', async () => {
    render(<I18nProvider initialLocale="en"><Probe /></I18nProvider>);
    act(() => screen.getByText('ar').click());
    act(() => screen.getByText('ru').click());
    await settle('ru', 'arrives');
    await settle('ar', 'arrives');
    expect(shown()).toBe('ru:Сохранить');
    expect(localStorage.getItem(LOCALE_STORAGE_KEY)).toBe('ru');
  });

  it('a switch whose texts fail to load leaves the window as it was and says why', async () => {
    const onLocaleChange = vi.fn();
    render(<I18nProvider initialLocale="en" onLocaleChange={onLocaleChange}><Probe /></I18nProvider>);
    act(() => screen.getByText('ar').click());
    await settle('ar', 'fails');
    expect(shown()).toBe('en:Save');
    expect(localStorage.getItem(LOCALE_STORAGE_KEY)).toBeNull();
    expect(onLocaleChange).not.toHaveBeenCalled();
    expect(console.error).toHaveBeenCalledWith('[i18n] the ar texts could not be loaded', expect.any(Error));
  });
});
