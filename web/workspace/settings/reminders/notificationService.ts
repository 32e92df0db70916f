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

export function notificationService(): NotificationService | null {
  if (isDesktop()) return desktop;
  return typeof window !== 'undefined' && typeof window.Notification === 'function' ? browser : null;
}
