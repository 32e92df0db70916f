// The window's one pending writing reminder. It outlives the Settings page:
// the frame schedules it at start and the page reschedules it on each change.
import logger from '../../../platform/logger';
import { nextReminderAt } from './nextReminder';
import { sendNotification } from './notifications';

export interface ReminderPlan {
  enabled: boolean;
  time: string;
  days: readonly number[];
  title: string;
  body: string;
}

// The timer is re-armed at least this often and the due time compared with
// the wall clock, so a suspended machine or a changed clock neither loses the
// reminder nor sends it at the wrong hour.
const MAX_WAIT_MS = 60_000;

let timer: ReturnType<typeof setTimeout> | null = null;
let due: Date | null = null;

export function cancelWritingReminder(): void {
  if (timer !== null) clearTimeout(timer);
  timer = null;
  due = null;
}

/** When the pending reminder will show, or null. */
export function pendingWritingReminder(): Date | null {
  return due;
}

function arm(plan: ReminderPlan, at: Date): void {
  const wait = Math.max(0, Math.min(at.getTime() - Date.now(), MAX_WAIT_MS));
  timer = setTimeout(() => {
    timer = null;
    if (Date.now() < at.getTime()) {
      arm(plan, at);
      return;
    }
    void sendNotification(plan.title, plan.body);
    scheduleWritingReminder(plan);
  }, wait);
}

export function scheduleWritingReminder(plan: ReminderPlan): void {
  cancelWritingReminder();
  if (!plan.enabled || plan.days.length === 0) return;
  const at = nextReminderAt(new Date(), plan.time, plan.days);
  if (!at) return;
  due = at;
  logger.debug(`[reminders] next reminder at ${at.toISOString()}`, 'Reminders');
  arm(plan, at);
}

type Translate = (key: string) => string;

/** The plan the stored reminder settings describe, in the interface language. */
export function reminderPlanFrom(
  settings: { reminderEnabled: boolean; reminderTime: string; reminderDays: readonly number[] },
  t: Translate,
): ReminderPlan {
  return {
    enabled: settings.reminderEnabled,
    time: settings.reminderTime,
    days: settings.reminderDays,
    title: t('settings.notifTitle'),
    body: t('settings.notifBody'),
  };
}
