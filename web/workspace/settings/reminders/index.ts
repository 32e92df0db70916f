export { nextReminderAt } from './nextReminder';
export { scheduleWritingReminder, cancelWritingReminder, pendingWritingReminder, reminderPlanFrom, type ReminderPlan } from './scheduler';
export {
  askNotificationPermission,
  notificationPermission,
  sendNotification,
  type NotificationService,
  type PermissionState,
} from './notifications';
export { useWritingReminders } from './useWritingReminders';
