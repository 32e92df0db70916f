// A text file the writer exports: through the save dialog and the file
// service in the desktop program, else handed to the browser as a download.
import { callService, isDesktop } from './native';
import { fs } from './services';

export interface TextFileKind {
  /** The filter's name in the save dialog. */
  name: string;
  extensions: string[];
  mime: string;
}

export function downloadText(fileName: string, text: string, mime: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: mime }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

/** Resolves once the file is written or handed over; a cancelled dialog writes nothing. */
export async function saveTextFile(fileName: string, text: string, kind: TextFileKind): Promise<void> {
  if (isDesktop()) {
    try {
      const path = await callService<string | null>('dialog', 'save', {
        defaultPath: fileName,
        filters: [{ name: kind.name, extensions: kind.extensions }],
      });
      if (!path) return;
      await fs.writeTextFile(path, text);
      return;
    } catch {
      // No dialog or no file service here: the browser's download instead.
    }
  }
  downloadText(fileName, text, kind.mime);
}
