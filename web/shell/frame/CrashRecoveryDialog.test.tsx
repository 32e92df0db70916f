import { fireEvent, render, screen } from '@testing-library/react';
import { I18nProvider, LOCALE_IDS, loadDictionary, makeTranslator } from '../../i18n';
import { CrashRecoveryDialog } from './CrashRecoveryDialog';

const journal = { startedAt: '2025-03-01T10:00:00.000Z', domains: ['scenes'], status: 'failed' as const };

afterEach(() => {
  document.documentElement.removeAttribute('dir');
  document.documentElement.removeAttribute('lang');
});

describe('the crash-recovery dialog', () => {
  // A text left in fixed English would show untranslated here in every other locale.
  it.each(LOCALE_IDS)('speaks %s in every view', async (locale) => {
    // Loaded first, so the translator used for the expectations speaks the locale too.
    await loadDictionary(locale);
    const t = makeTranslator(locale);
    render(
      <I18nProvider initialLocale={locale}>
        <CrashRecoveryDialog journal={journal} onKeep={async () => {}} onDiscard={() => {}} onClose={() => {}} />
      </I18nProvider>,
    );
    const dialog = screen.getByRole('dialog', { name: t('crashRecovery.title') });
    expect(dialog.textContent).toContain(t('crashRecovery.preserved'));
    expect(dialog.textContent).toContain(t('crashRecovery.saveInterruptedHint'));

    fireEvent.click(screen.getByRole('button', { name: t('crashRecovery.discard') }));
    expect(dialog.textContent).toContain(t('crashRecovery.confirmDiscard'));
  });
});
