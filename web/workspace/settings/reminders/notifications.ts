// Where a reminder is shown: the desktop program's notification service, else
// the browser's notifications, else nowhere (reminders stay silent).
import { isDesktop } from '../../../platform/native';
import { notifications as desktopNotifications } from '../../../platform/services';

export type PermissionState = 'granted' | 'denied' | 'unknown';

export interface NotificationService {
  permissionState(): Promise<PermissionState>;
  requestPermission(): Promise<PermissionState>;
  show(title: string, body: string): Promise<void>;
}

const desktop: NotificationService = {
  permissionState: () => desktopNotifications.permissionState(),
  requestPermission: () => desktopNotifications.requestPermission(),
  show: async (title, body) => {
    await desktopNotifications.notify(title, body);
  },
};

// "default" means the browser has not asked yet: neither allowed nor blocked.
const fromBrowser = (state: NotificationPermission): PermissionState =>
  state === 'granted' ? 'granted' : state === 'denied' ? 'denied' : 'unknown';

const browser: NotificationService = {
  permissionState: async () => fromBrowser(Notification.permission),
  requestPermission: async () => fromBrowser(await Notification.requestPermission()),
  show: async (title, body) => {
    new Notification(title, { body });
  },
};

let override: NotificationService | null | undefined;

/** Tests put a stand-in here; `undefined` goes back to the real one. */
export function setNotificationServiceForTests(service: NotificationService | null | undefined): void {
  override = service;
}

export function notificationService(): NotificationService | null {
  if (override !== undefined) return override;
  if (isDesktop()) return desktop;
  return typeof window !== 'undefined' && typeof window.Notification === 'function' ? browser : null;
}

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
