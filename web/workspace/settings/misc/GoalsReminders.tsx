// The daily word goal, the daily prompt switch and the writing reminders.
import { useEffect, useId, useState } from 'react';
import { languageTag, useI18n } from '../../../i18n';
import type { AppSettings } from '../../../shell/settings';
import { useAppStore } from '../../../shell/store';
import { Button, TextInput } from '../../../ui/kit';
import { parseDailyGoal, toggledDay, weekdayButtons } from '../model';
import { usePageSettings } from '../pageSettings';
import {
  askNotificationPermission,
  notificationPermission,
  reminderPlanFrom,
  scheduleWritingReminder,
  sendNotification,
  type PermissionState,
} from '../reminders';
import { SettingRow, SettingsBlock } from '../SettingsBlock';
import { SettingToggle } from '../SettingToggle';

type ReminderFields = Pick<AppSettings, 'reminderEnabled' | 'reminderTime' | 'reminderDays'>;

export function GoalsReminders() {
  const { t, locale } = useI18n();
  const { settings, change } = usePageSettings();
  const dailyGoal = useAppStore((s) => s.ui.dailyGoal);
  const [goalText, setGoalText] = useState(String(dailyGoal));
  const [permission, setPermission] = useState<PermissionState>('unknown');
  const goalId = useId();
  const timeId = useId();

  useEffect(() => {
    let live = true;
    void notificationPermission().then((state) => live && setPermission(state));
    return () => {
      live = false;
    };
  }, []);

  // Once the stored settings are read: another window may have changed them since the frame scheduled.
  const loaded = settings !== null;
  useEffect(() => {
    if (settings) scheduleWritingReminder(reminderPlanFrom(settings, t));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loaded]);

  if (!settings) return null;

  const reschedule = async (fields: Partial<ReminderFields>) => {
    const next = { ...settings, ...fields };
    await change(fields, 'now');
    scheduleWritingReminder(reminderPlanFrom(next, t));
  };

  const setGoal = (text: string) => {
    setGoalText(text);
    const goal = parseDailyGoal(text);
    useAppStore.getState().ui.setDailyGoal(goal);
    void change({ dailyGoal: goal }, 'now');
  };

  const setReminders = async (on: boolean) => {
    if (!on) return reschedule({ reminderEnabled: false });
    await change({ reminderEnabled: true }, 'now');
    const granted = await askNotificationPermission();
    setPermission(granted ? 'granted' : 'denied');
    scheduleWritingReminder(reminderPlanFrom({ ...settings, reminderEnabled: true }, t));
  };

  return (
    <SettingsBlock title={t('settings.navGoals')} description={t('settings.goalsDesc')} className="settings-goals">
      <SettingRow label={t('settings.dailyGoalLabel')} htmlFor={goalId}>
        <TextInput id={goalId} className="settings-number" type="number" min={0} step={100} value={goalText} onChange={(e) => setGoal(e.target.value)} />
      </SettingRow>
      <SettingToggle label={t('settings.showDailyPrompt')} checked={settings.showDailyPrompt} onChange={(on) => void change({ showDailyPrompt: on }, 'now')} />
      <SettingToggle label={t('settings.reminderEnabled')} checked={settings.reminderEnabled} onChange={(on) => void setReminders(on)} />
      {permission === 'denied' && (
        <p className="settings-banner is-warning" role="alert">
          {t('settings.notifPermissionDenied')}
        </p>
      )}
      {settings.reminderEnabled && (
        <>
          <SettingRow label={t('settings.reminderTime')} htmlFor={timeId}>
            <TextInput
              id={timeId}
              className="settings-time"
              type="time"
              value={settings.reminderTime}
              onChange={(e) => {
                if (/^\d{2}:\d{2}$/.test(e.target.value)) void reschedule({ reminderTime: e.target.value });
              }}
            />
          </SettingRow>
          <SettingRow label={t('settings.reminderDays')}>
            <div className="settings-days" role="group" aria-label={t('settings.reminderDays')}>
              {weekdayButtons(languageTag(locale)).map(({ day, label }) => (
                <button
                  key={day}
                  type="button"
                  className={`settings-day${settings.reminderDays.includes(day) ? ' active' : ''}`}
                  aria-pressed={settings.reminderDays.includes(day)}
                  data-day={day}
                  onClick={() => void reschedule({ reminderDays: toggledDay(settings.reminderDays, day) })}
                >
                  {label}
                </button>
              ))}
            </div>
          </SettingRow>
          {permission === 'granted' && (
            <SettingRow label="">
              <Button size="sm" variant="secondary" onClick={() => void sendNotification(t('settings.notifTitle'), t('settings.notifTestBody'))}>
                {t('settings.notifTest')}
              </Button>
            </SettingRow>
          )}
        </>
      )}
    </SettingsBlock>
  );
}
