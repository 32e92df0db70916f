// Reopening the windows that were detached at the last close. The window
// bridge registers the two functions when its module loads.
import type { AppSettings } from '../settings';

export interface DetachedReopeners {
  reopenAiPanel(settings: Partial<AppSettings>): void | Promise<void>;
  reopenDetachedPages(settings: Partial<AppSettings>): void | Promise<void>;
}

let reopeners: DetachedReopeners | null = null;

export function registerDetachedReopeners(next: DetachedReopeners | null): void {
  reopeners = next;
}

export async function reopenDetachedWindows(settings: Partial<AppSettings>): Promise<void> {
  if (!reopeners) return;
  if (settings.rightPanelDetached === true) await reopeners.reopenAiPanel(settings);
  await reopeners.reopenDetachedPages(settings);
}
