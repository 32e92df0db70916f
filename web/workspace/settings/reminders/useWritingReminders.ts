// The frame starts the writing reminder once the settings are in, so it fires
// whether or not the Settings page is ever opened, and words it again when the
// interface language changes.
import { useEffect } from 'react';
import { useI18n } from '../../../i18n';
import { loadAppSettings } from '../../../shell/settings';
import { useAppStore } from '../../../shell/store';
import { cancelWritingReminder, reminderPlanFrom, scheduleWritingReminder } from './scheduler';

export function useWritingReminders(): void {
  const ready = useAppStore((s) => s.ui.bootstrapState === 'ready');
  const { t } = useI18n();
  useEffect(() => {
    if (!ready) return;
    let live = true;
    loadAppSettings().then(
      (settings) => {
        if (live) scheduleWritingReminder(reminderPlanFrom(settings, t));
      },
      () => {},
    );
    return () => {
      live = false;
    };
  }, [ready, t]);
  useEffect(() => cancelWritingReminder, []);
}
