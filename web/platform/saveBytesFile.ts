// A binary file the writer saves (backup archives): through the save dialog
// and the file service in the desktop program, else a browser download.
// The answer says whether anything was written, so a cancelled dialog is
// never reported as a saved file. A desktop program without a save dialog
// writes the file into the data folder's backups/ itself (a download would
// go nowhere there) and says where.
import { bytesToBase64 } from './base64';
import { callService, isDesktop } from './native';
import { downloadBlob } from './saveFile';
import { fs } from './services';

export interface FileKind {
  /** The filter's name in the save dialog. */
  name: string;
  extensions: string[];
  mime: string;
}

export type SaveOutcome = { status: 'saved'; where: string } | { status: 'downloaded' } | { status: 'cancelled' };

/** Where a desktop program without a save dialog keeps the file. */
export const FALLBACK_FOLDER = 'backups';
const NO_DIALOG = [/ not allowed by ACL$/, / is not available in this build$/];

/** Rejects when the file could not be written. */
export async function saveBytesFile(fileName: string, bytes: Uint8Array, kind: FileKind): Promise<SaveOutcome> {
  if (!isDesktop()) {
    downloadBlob(new Blob([bytes as BlobPart], { type: kind.mime }), fileName);
    return { status: 'downloaded' };
  }
  let path: string | null;
  try {
    path = await callService<string | null>('dialog', 'save', {
      defaultPath: fileName,
      filters: [{ name: kind.name, extensions: kind.extensions }],
    });
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    if (!NO_DIALOG.some((pattern) => pattern.test(message))) throw error;
    path = `${FALLBACK_FOLDER}/${fileName}`;
    await fs.mkdir(FALLBACK_FOLDER).catch(() => undefined);
  }
  if (!path) return { status: 'cancelled' };
  await fs.writeFile(path, bytesToBase64(bytes));
  return { status: 'saved', where: path };
}
