import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { englishDictionary, I18nProvider, loadDictionary, type LocaleId } from '../../i18n';
import { CrashRecoveryDialog } from './CrashRecoveryDialog';

const journal = { startedAt: '2025-03-01T10:00:00.000Z', domains: ['scenes'], status: 'failed' as const, error: 'QuotaExceededError' };

afterEach(() => {
  document.documentElement.removeAttribute('dir');
  document.documentElement.removeAttribute('lang');
});

// Each locale's own words for the dialog's title and the buttons the test
// presses, written here rather than asked of the translator the dialog uses:
// a text missing from a locale would otherwise be expected in English too.
const OWN_WORDS: [LocaleId, { title: string; keep: string; viewDetails: string; back: string; discard: string; yesDiscard: string }][] = [
  ['en', { title: 'An earlier save did not finish', keep: 'Keep', viewDetails: 'View details', back: 'Back', discard: 'Discard', yesDiscard: 'Yes, discard' }],
  ['ru', { title: 'Предыдущее сохранение не завершилось', keep: 'Оставить', viewDetails: 'Подробности', back: 'Назад', discard: 'Отбросить', yesDiscard: 'Да, отбросить' }],
  ['ua', { title: 'Попереднє збереження не завершилося', keep: 'Залишити', viewDetails: 'Докладніше', back: 'Назад', discard: 'Відкинути', yesDiscard: 'Так, відкинути' }],
  ['zh', { title: '上一次保存未能完成', keep: '保留', viewDetails: '查看详情', back: '返回', discard: '丢弃', yesDiscard: '是的，丢弃' }],
  ['ar', { title: 'لم تكتمل عملية حفظ سابقة', keep: 'الاحتفاظ', viewDetails: 'عرض التفاصيل', back: 'رجوع', discard: 'تجاهل', yesDiscard: 'نعم، تجاهل' }],
];

const englishTexts = Object.values(englishDictionary.crashRecovery as Record<string, string>);

/** English sentences of the dialog showing in another locale: each one is a text the locale lacks. */
function englishLeftIn(dialog: HTMLElement): string[] {
  const shown = dialog.textContent ?? '';
  // Short words ("Keep", "none") could be part of a longer translated text; whole sentences cannot.
  return englishTexts.filter((text) => text.length > 12 && shown.includes(text));
}

describe('the crash-recovery dialog', () => {
  it.each(OWN_WORDS)('speaks %s in every view', async (locale, words) => {
    render(
      <I18nProvider initialLocale={locale}>
        <CrashRecoveryDialog journal={journal} onKeep={async () => {}} onDiscard={() => {}} onClose={() => {}} />
      </I18nProvider>,
    );
    // The window shows nothing until the locale's texts, a lazily loaded chunk, are here.
    await act(async () => {
      await loadDictionary(locale);
    });
    const dialog = screen.getByRole('dialog', { name: words.title });
    const english = locale === 'en' ? [] : englishLeftIn(dialog);
    within(dialog).getByRole('button', { name: words.keep });

    fireEvent.click(within(dialog).getByRole('button', { name: words.viewDetails }));
    if (locale !== 'en') english.push(...englishLeftIn(dialog));
    expect(dialog.querySelector('.crash-recovery__error')?.textContent).toBe('QuotaExceededError');
    fireEvent.click(within(dialog).getByRole('button', { name: words.back }));

    fireEvent.click(within(dialog).getByRole('button', { name: words.discard }));
    within(dialog).getByRole('button', { name: words.yesDiscard });
    if (locale !== 'en') english.push(...englishLeftIn(dialog));
    expect(english).toEqual([]);
  });
});
