// Saving a file the page built. In the desktop program one native operation
// shows the save dialog and writes the bytes itself: the page suggests a name
// and hands over the bytes, never a path. Where there is no dialog (a plain
// browser, a detached window) the file is handed to the web view as a download.
import { readBlobAsDataUrl } from './dataUrl';
import { callService, errorText, isDesktop } from './native';

export interface SaveFileOptions {
  /** Extensions without the dot, for the dialog's filter ("docx"). */
  extensions: string[];
  /** The type of text data and of the download; a Blob keeps its own. */
  mimeType?: string;
  /** The filter's name in the dialog. */
  filterName?: string;
}

/**
 * `saved`: the bytes are on disk where the writer chose; `downloaded`: handed
 * to the web view's downloads; `cancelled`: the writer closed the dialog and
 * nothing was written.
 */
export type SaveOutcome =
  | { status: 'saved'; fileName: string }
  | { status: 'downloaded'; fileName: string }
  | { status: 'cancelled' };

/** The dialog answered, but the file could not be written. */
export class SaveFailedError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'SaveFailedError';
  }
}

// Refusals that mean "no dialog here", as opposed to a write that failed.
const NO_DIALOG = [/ not allowed by ACL$/, / is not available in this build$/, /^native bridge unavailable$/];

function asBlob(data: Blob | Uint8Array | string, mimeType: string | undefined): Blob {
  if (data instanceof Blob) return data;
  const type = mimeType ?? (typeof data === 'string' ? 'text/plain;charset=utf-8' : 'application/octet-stream');
  return new Blob([data as BlobPart], { type });
}

/** Base64 of the blob's bytes, encoded natively by the web view (no long loop on the page). */
export async function blobToBase64(blob: Blob): Promise<string> {
  const url = await readBlobAsDataUrl(blob);
  return url.slice(url.indexOf(',') + 1);
}

/** An object URL on a temporary link, clicked and removed. */
export function downloadBlob(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  // Revoked at once, the URL can vanish before a WebKit download has read it.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

export async function saveBytesWithDialog(
  data: Blob | Uint8Array | string,
  fileName: string,
  options: SaveFileOptions,
): Promise<SaveOutcome> {
  const blob = asBlob(data, options.mimeType);
  if (isDesktop()) {
    try {
      const answer = await callService<{ saved: boolean; fileName?: string }>('dialog', 'save_file', {
        fileName,
        filters: [{ name: options.filterName ?? 'Export', extensions: options.extensions }],
        base64: await blobToBase64(blob),
      });
      return answer?.saved ? { status: 'saved', fileName: answer.fileName ?? fileName } : { status: 'cancelled' };
    } catch (error) {
      const message = errorText(error);
      if (!NO_DIALOG.some((pattern) => pattern.test(message))) throw new SaveFailedError(message);
    }
  }
  downloadBlob(blob, fileName);
  return { status: 'downloaded', fileName };
}

export interface SaveWithDialogOptions {
  mimeType?: string;
  /** Offered to a system share sheet where the shell has one; the desktop shell has none. */
  preferNativeShare?: boolean;
}

/** Binary data through the save dialog; the blob's own type unless one is given. */
export function saveBlobWithDialog(
  blob: Blob,
  fileName: string,
  extensions: string[],
  options: SaveWithDialogOptions = {},
): Promise<SaveOutcome> {
  return saveBytesWithDialog(blob, fileName, { extensions, mimeType: options.mimeType ?? (blob.type || 'application/octet-stream') });
}

export function saveTextWithDialog(
  text: string,
  fileName: string,
  extensions: string[],
  options: SaveWithDialogOptions = {},
): Promise<SaveOutcome> {
  return saveBytesWithDialog(text, fileName, { extensions, mimeType: options.mimeType ?? 'text/plain;charset=utf-8' });
}
