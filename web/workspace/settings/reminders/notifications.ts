// Asking for and sending a reminder's notification through whichever service
// this window has; a missing or failing service keeps reminders silent.
import { notificationService, type PermissionState } from './notificationService';

export type { NotificationService, PermissionState } from './notificationService';

/** "unknown" without a service or when it fails to answer. */
export async function notificationPermission(): Promise<PermissionState> {
  const service = notificationService();
  if (!service) return 'unknown';
  return service.permissionState().catch(() => 'unknown' as const);
}

/** False without a service; true when already granted or when the request is granted. */
export async function askNotificationPermission(): Promise<boolean> {
  const service = notificationService();
  if (!service) return false;
  try {
    if ((await service.permissionState()) === 'granted') return true;
    return (await service.requestPermission()) === 'granted';
  } catch {
    return false;
  }
}

/** Shows a notification when there is a service and permission; never throws. */
export async function sendNotification(title: string, body: string): Promise<void> {
  const service = notificationService();
  if (!service) return;
  try {
    if ((await service.permissionState()) !== 'granted') return;
    await service.show(title, body);
  } catch {
    // A reminder that cannot be shown is not worth interrupting the writer for.
  }
}
