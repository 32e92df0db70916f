// Canvas exports leave through the program's one saving routine: the save
// dialog in the desktop program, a download where there is none.
import { saveBytesWithDialog, type SaveOutcome } from '../../../platform/saveFile';

export interface SaveFileOptions {
  mimeType: string;
}

/** Rejects when the chosen file could not be written; a cancelled dialog writes nothing. */
export async function saveCanvasFile(data: Blob | string, fileName: string, options: SaveFileOptions): Promise<SaveOutcome> {
  const extension = fileName.slice(fileName.lastIndexOf('.') + 1);
  return saveBytesWithDialog(data, fileName, { extensions: [extension], mimeType: options.mimeType });
}

/** The board drawn as a PNG on the theme's background; rejects when the drawing fails. */
export async function renderBoardPng(element: HTMLElement): Promise<Blob> {
  const { toBlob } = await import('html-to-image');
  const background = getComputedStyle(document.documentElement).getPropertyValue('--qs-bg').trim() || undefined;
  const blob = await toBlob(element, { backgroundColor: background, cacheBust: true });
  if (!blob) throw new Error('the board could not be drawn');
  return blob;
}
