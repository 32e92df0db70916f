// How the page stores what the writer chooses: some settings at once, the
// rest merged over 300 ms; either way the top bar's save status follows, and
// the window events other components listen to go out only once the change
// is stored (they read the stored settings again).
import { queueAppSettingsSave, saveAppSettings, type AppSettings, type SaveStatusCallback } from '../../shell/settings';
import { useAppStore } from '../../shell/store';

export type SettingsEvent = 'settings:shortcuts-changed' | 'settings:a11y-changed' | 'settings:pen-name-changed';

const reportStatus: SaveStatusCallback = (status) => useAppStore.getState().ui.setSaveStatus(status);

/** Stores the patch now; false when it could not be stored (the save status says so). */
export async function writeSettingsNow(patch: Partial<AppSettings>): Promise<boolean> {
  try {
    await saveAppSettings(patch, reportStatus);
    return true;
  } catch {
    return false;
  }
}

// One callback per event: the queue keeps each function once, so a burst of
// changes announces its event once, after the one write.
const announcers = new Map<SettingsEvent, SaveStatusCallback>();

function announcer(event: SettingsEvent): SaveStatusCallback {
  let callback = announcers.get(event);
  if (!callback) {
    callback = (status) => {
      if (status === 'saved') window.dispatchEvent(new Event(event));
    };
    announcers.set(event, callback);
  }
  return callback;
}

/** Stores the patch with the other changes of the next 300 ms; `event` is sent once they are stored. */
export function writeSettingsMerged(patch: Partial<AppSettings>, event?: SettingsEvent): void {
  void queueAppSettingsSave(patch, reportStatus);
  if (event) void queueAppSettingsSave({}, announcer(event));
}
