// The update flow: the check (after start, and by hand from Settings >
// About), the download and install with its percentage, and the restart
// once everything the writer has typed is written, in every window.
import { syncNowCore } from '../../account/services';
import { makeTranslator } from '../../i18n';
import logger from '../../platform/logger';
import { errorText, invoke, isDesktop } from '../../platform/native';
import { checkUpdate, relaunch, type OfferedRelease } from '../../platform/updater';
import { registerAutoUpdateCheck } from '../boot/updateCheck';
import { currentLocale } from '../frame/keyNotStoredNotice';
import { saveEverythingNow } from '../frame/saveEverything';
import { useAppStore } from '../store';
import { saveDetachedWindowsBeforeRestart } from '../windows/detachedPages';
import { UpdateProgressTracker } from './progress';

const CONTEXT = 'Updater';
export const RESTART_SYNC_LIMIT_MS = 5000;

/** The release the last successful check offered, with its download operation. */
let offered: OfferedRelease | null = null;

const text = (key: string, values?: Record<string, unknown>) => makeTranslator(currentLocale())(key, values);
const ui = () => useAppStore.getState().ui;

export interface UpdateFlowDeps {
  check(): Promise<OfferedRelease | null>;
  supportsSelfUpdate(): Promise<boolean>;
  saveDetachedWindows(): Promise<void>;
  saveMainWindow(): Promise<{ ok: boolean; error?: string }>;
  syncNow(): Promise<void>;
  relaunch(): Promise<unknown>;
  wait(ms: number): Promise<void>;
}

const defaultDeps: UpdateFlowDeps = {
  check: checkUpdate,
  supportsSelfUpdate: () => invoke<boolean>('supports_self_update').then((answer) => answer === true),
  saveDetachedWindows: () => saveDetachedWindowsBeforeRestart(),
  saveMainWindow: saveEverythingNow,
  syncNow: () => syncNowCore(),
  relaunch,
  wait: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
};

let deps: UpdateFlowDeps = defaultDeps;

/** Tests put stand-ins in; `null` brings the real ones back. */
export function setUpdateFlowDeps(next: Partial<UpdateFlowDeps> | null): void {
  deps = next ? { ...defaultDeps, ...next } : defaultDeps;
}

/** Forgets the offered release (tests). */
export function resetUpdateFlow(): void {
  offered = null;
}

/** Runs only inside the desktop program; a manual check tells the writer its outcome. */
export async function checkForUpdates(manual = false): Promise<void> {
  if (!isDesktop()) return;
  try {
    const [release, selfUpdateSupported] = await Promise.all([deps.check(), deps.supportsSelfUpdate()]);
    if (release && release.available) {
      offered = release;
      ui().setUpdateFailure(null);
      ui().setUpdateAvailable({ version: release.version, notes: release.body ?? '', selfUpdateSupported });
      ui().pushToast({
        tone: 'info',
        title: text('settings.aboutUpdateAvailable'),
        description: text('settings.updateReadyToast', { version: release.version }),
      });
      return;
    }
    if (manual) ui().pushToast({ tone: 'success', title: text('settings.upToDate') });
  } catch (error) {
    logger.warn('Update check failed', CONTEXT, { error: errorText(error), manual });
    if (manual) ui().pushToast({ tone: 'error', title: text('settings.updateCheckFailed'), description: errorText(error) });
  }
}

/** Downloads and installs the offered release; nothing without one. */
export async function downloadAndInstallUpdate(): Promise<void> {
  const release = offered;
  if (!release || ui().updateDownloading) return;
  const tracker = new UpdateProgressTracker();
  ui().setUpdateProgress(0);
  ui().setUpdateFailure(null);
  ui().setUpdateDownloading(true);
  try {
    await release.downloadAndInstall((event) => ui().setUpdateProgress(tracker.next(event)));
    ui().setUpdateDownloading(false);
    ui().setUpdateReady(true);
  } catch (error) {
    ui().setUpdateDownloading(false);
    const reason = errorText(error);
    logger.error('Update not installed', CONTEXT, { error: reason });
    // The offer stays, so the writer can try again; the reason stays beside it in About.
    ui().setUpdateFailure(reason);
    ui().pushToast({ tone: 'error', title: text('settings.updateError'), description: reason });
  }
}

/**
 * Every window writes what it holds (the detached ones close through their
 * own close protocol and reopen after the restart), synchronisation gets a
 * bounded chance, then the program starts again. A failed save stops the
 * restart and says so: nothing typed is given up for an update.
 */
export async function restartAfterUpdate(): Promise<void> {
  await deps.saveDetachedWindows();
  const saved = await deps.saveMainWindow();
  if (!saved.ok) {
    logger.error('Restart held: the save before it failed', CONTEXT, { error: saved.error });
    ui().pushToast({ tone: 'error', title: text('settings.updateRestartHeld'), description: saved.error ?? '' });
    return;
  }
  await Promise.race([deps.syncNow().catch(() => {}), deps.wait(RESTART_SYNC_LIMIT_MS)]);
  try {
    await deps.relaunch();
  } catch (error) {
    ui().pushToast({ tone: 'error', title: text('settings.updateError'), description: errorText(error) });
  }
}

registerAutoUpdateCheck(() => void checkForUpdates(false));
