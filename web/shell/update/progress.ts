// Turns the download's events into the percentage the Settings page shows.
// An announced length that is too small never shows more than 100 %.
import type { DownloadEvent } from '../../platform/updater';

export class UpdateProgressTracker {
  private total = 0;
  private downloaded = 0;

  /** The percentage after `event`, 0 to 100. */
  next(event: DownloadEvent): number {
    switch (event.event) {
      case 'Started':
        this.total = Math.max(0, Number(event.data?.contentLength) || 0);
        break;
      case 'Progress':
        this.downloaded += Math.max(0, Number(event.data?.chunkLength) || 0);
        break;
      case 'Finished':
        return 100;
    }
    if (this.total <= 0) return 0;
    return Math.min(100, Math.round((this.downloaded / this.total) * 100));
  }
}
