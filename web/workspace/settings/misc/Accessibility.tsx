// Reduce motion, the dyslexia-friendly font, high contrast and the editor's quick tour.
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { Button } from '../../../ui/kit';
import { usePageSettings } from '../pageSettings';
import { SettingsBlock, SettingRow } from '../SettingsBlock';
import { SettingToggle } from '../SettingToggle';

export const TOUR_KEY = 'quillstead:tour:editor';

type A11yFlag = 'reduceMotion' | 'dyslexiaFont' | 'highContrast';

const FLAGS: readonly { flag: A11yFlag; labelKey: string; hintKey: string }[] = [
  { flag: 'reduceMotion', labelKey: 'settings.reduceMotion', hintKey: 'settings.reduceMotionDesc' },
  { flag: 'dyslexiaFont', labelKey: 'settings.dyslexiaFont', hintKey: 'settings.dyslexiaFontDesc' },
  { flag: 'highContrast', labelKey: 'settings.highContrast', hintKey: 'settings.highContrastDesc' },
];

function forgetTour(): void {
  try {
    localStorage.removeItem(TOUR_KEY);
  } catch {
    // Storage blocked: the tour has nothing stored to forget either.
  }
}

export function Accessibility({ phone }: { phone: boolean }) {
  const { t } = useI18n();
  const { settings, change } = usePageSettings();
  if (!settings) return null;

  const setFlag = (flag: A11yFlag, on: boolean) => {
    // Shown at once; the frame reads the stored flags again once the event says they are stored.
    document.documentElement.dataset[flag] = String(on);
    void change({ [flag]: on }, 'merged', 'settings:a11y-changed');
  };
  const setTour = (on: boolean) => {
    if (on) forgetTour();
    void change({ tourEnabled: on }, 'merged');
  };
  const replayTour = () => {
    forgetTour();
    useAppStore.getState().ui.pushToast({ tone: 'success', title: t('settings.tourReset'), description: t('settings.tourResetDesc') });
  };

  return (
    <SettingsBlock title={t('settings.accessibilityTitle')} className="settings-a11y">
      {FLAGS.map(({ flag, labelKey, hintKey }) => (
        <SettingToggle key={flag} label={t(labelKey)} hint={t(hintKey)} checked={settings[flag]} onChange={(on) => setFlag(flag, on)} />
      ))}
      {!phone && (
        <>
          <SettingToggle label={t('settings.quickTour')} hint={t('settings.quickTourDesc')} checked={settings.tourEnabled} onChange={setTour} />
          <SettingRow label="">
            <Button size="sm" variant="ghost" title={t('settings.quickTourReplayTitle')} disabled={!settings.tourEnabled} onClick={replayTour}>
              {t('settings.quickTourReplay')}
            </Button>
          </SettingRow>
        </>
      )}
    </SettingsBlock>
  );
}
