// The program's update service and restart (the main window only). The
// native side checks the update server, downloads the offered package beside
// the program and installs it only once its size and signature hold; the
// download's events arrive as `updater:progress` while it runs.
import { callService, listenEvent } from './native';

export const UPDATE_PROGRESS_EVENT = 'updater:progress';

export type DownloadEvent =
  | { event: 'Started'; data?: { contentLength?: number } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export interface OfferedRelease {
  available: boolean;
  version: string;
  body?: string;
  date?: string;
  /** Downloads and installs this release; `onEvent` hears its progress. */
  downloadAndInstall(onEvent: (event: DownloadEvent) => void): Promise<void>;
}

interface ReleaseDescription {
  available: boolean;
  version: string;
  currentVersion?: string;
  body?: string;
  date?: string;
}

/** Nothing when no newer release is offered. */
export async function checkUpdate(): Promise<OfferedRelease | null> {
  const found = await callService<ReleaseDescription | null>('updater', 'check');
  if (!found) return null;
  return {
    available: found.available === true,
    version: String(found.version ?? ''),
    body: typeof found.body === 'string' ? found.body : undefined,
    date: typeof found.date === 'string' ? found.date : undefined,
    async downloadAndInstall(onEvent) {
      const stop = listenEvent(UPDATE_PROGRESS_EVENT, (payload) => onEvent(payload as DownloadEvent));
      try {
        await callService('updater', 'download_and_install', { version: found.version });
      } finally {
        stop();
      }
    },
  };
}

/** Closes every window through its close protocol and starts the program again. */
export function relaunch(): Promise<unknown> {
  return callService('process', 'restart');
}
