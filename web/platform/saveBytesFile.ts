// A binary file the writer saves (backup archives): through the save dialog
// and the file service in the desktop program, else a browser download.
// The answer says whether anything was written, so a cancelled dialog is
// never reported as a saved file.
import { bytesToBase64 } from './base64';
import { callService, isDesktop } from './native';
import { fs } from './services';

export interface FileKind {
  /** The filter's name in the save dialog. */
  name: string;
  extensions: string[];
  mime: string;
}

export type SaveOutcome = 'saved' | 'downloaded' | 'cancelled';

function download(fileName: string, bytes: Uint8Array, mime: string): void {
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: mime }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

/** Rejects when the chosen file could not be written. */
export async function saveBytesFile(fileName: string, bytes: Uint8Array, kind: FileKind): Promise<SaveOutcome> {
  if (!isDesktop()) {
    download(fileName, bytes, kind.mime);
    return 'downloaded';
  }
  const path = await callService<string | null>('dialog', 'save', {
    defaultPath: fileName,
    filters: [{ name: kind.name, extensions: kind.extensions }],
  });
  if (!path) return 'cancelled';
  await fs.writeFile(path, bytesToBase64(bytes));
  return 'saved';
}
