// The interface language, and putting the look and goal settings back to their defaults.
import { LOCALE_IDS, localeLabels, useI18n, type LocaleId } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { Button, ConfirmModal, Select, useConfirm } from '../../../ui/kit';
import { usePageSettings } from '../pageSettings';
import { SettingsBlock } from '../SettingsBlock';
import { applyEditorFontFamily, applyEditorFontSize, setUiFontSize } from './fontVariables';

// The order the language list shows.
const LANGUAGE_ORDER: readonly LocaleId[] = ['ru', 'en', 'ua', 'zh', 'ar'];

export function LanguageSection({ onReset }: { onReset(): void }) {
  const { t, locale, setLocale } = useI18n();
  const { change } = usePageSettings();
  const { confirm, modalProps } = useConfirm();
  const options = LANGUAGE_ORDER.filter((id) => LOCALE_IDS.includes(id)).map((id) => ({ value: id, label: localeLabels[id] }));

  const choose = (next: string) => {
    setLocale(next);
    void change({ locale: next, localeSetByUser: true }, 'now');
  };

  const reset = async () => {
    const yes = await confirm({ title: t('settings.resetDefaults'), body: t('settings.resetDefaultsConfirm'), confirmLabel: t('settings.resetDefaults'), danger: true });
    if (!yes) return;
    const { ui } = useAppStore.getState();
    setLocale('en');
    ui.setTheme('literary-dark');
    ui.setDailyGoal(1000);
    applyEditorFontFamily('');
    applyEditorFontSize(16);
    setUiFontSize(16);
    onReset();
    const stored = await change(
      { locale: 'en', theme: 'literary-dark', dailyGoal: 1000, fontFamily: '', fontSize: 16, uiFontSize: 16, canvasEdgeType: 'smoothstep' },
      'now',
    );
    if (stored) ui.pushToast({ tone: 'success', title: t('settings.resetDefaultsDone') });
  };

  return (
    <SettingsBlock title={t('settings.languageTitle')} description={t('settings.languageDesc')} className="settings-language">
      <div className="settings-inline">
        <Select className="settings-language__select" label={t('settings.languageTitle')} value={locale} options={options} onChange={choose} />
        <Button size="sm" variant="ghost" onClick={() => void reset()}>
          {t('settings.resetDefaults')}
        </Button>
      </div>
      <ConfirmModal {...modalProps} />
    </SettingsBlock>
  );
}

export function AppearanceNote() {
  const { t } = useI18n();
  return (
    <SettingsBlock title={t('settings.appearanceTitle')} className="settings-appearance-note">
      <p className="muted">{t('settings.appearanceThemesMoved')}</p>
    </SettingsBlock>
  );
}
