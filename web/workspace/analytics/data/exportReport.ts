// The report leaves through the one save routine: the save dialog and a
// native write in the desktop program, a download elsewhere. The writer is
// told which of these happened, and never that a report was exported when
// the dialog was cancelled or the write failed.
import { downloadBlob, SaveFailedError, saveTextWithDialog, type SaveOutcome } from '@/platform/saveFile';
import type { Toast } from '@/ui/kit/toastTypes';
import { REPORT_FILE_NAME } from '../model/report';

const MARKDOWN = 'text/markdown;charset=utf-8';

type Translate = (key: string, values?: Record<string, string | number>) => string;
export type ReportNotice = Omit<Toast, 'id'>;

/** What the writer is shown for each answer of the save routine. */
export function reportNotice(outcome: SaveOutcome, t: Translate): ReportNotice {
  if (outcome.status === 'cancelled') return { tone: 'info', title: t('analytics.reportNotExported'), description: t('analytics.reportCancelled') };
  const description = outcome.status === 'saved' ? t('analytics.reportSavedAs', { fileName: outcome.fileName }) : t('analytics.reportDownloaded', { fileName: outcome.fileName });
  return { tone: 'success', title: t('analytics.reportExported'), description };
}

/** A failed write: its reason, and the report offered as a download instead. */
export function reportFailureNotice(error: unknown, text: string, t: Translate): ReportNotice {
  const reason = error instanceof Error ? error.message : String(error);
  return {
    tone: 'error',
    title: t('analytics.reportExportFailed'),
    description: reason,
    action:
      error instanceof SaveFailedError
        ? { label: t('analytics.reportDownloadInstead'), onClick: () => downloadBlob(new Blob([text], { type: MARKDOWN }), REPORT_FILE_NAME) }
        : undefined,
  };
}

export function saveReport(text: string): Promise<SaveOutcome> {
  return saveTextWithDialog(text, REPORT_FILE_NAME, ['md'], { mimeType: MARKDOWN });
}
