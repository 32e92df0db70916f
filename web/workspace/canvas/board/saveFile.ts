// Hands an exported file to the web view as a download. The native save
// dialog of the exports is not part of the program yet; when it is, this is
// where the canvas reaches it.
export interface SaveFileOptions {
  mimeType: string;
}

export async function saveCanvasFile(data: Blob | string, fileName: string, options: SaveFileOptions): Promise<void> {
  const blob = typeof data === 'string' ? new Blob([data], { type: options.mimeType }) : data;
  const url = URL.createObjectURL(blob);
  try {
    const link = document.createElement('a');
    link.href = url;
    link.download = fileName;
    link.rel = 'noopener';
    document.body.append(link);
    link.click();
    link.remove();
  } finally {
    // The download has taken its copy once the click has run.
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }
}

/** The board drawn as a PNG on the theme's background; rejects when the drawing fails. */
export async function renderBoardPng(element: HTMLElement): Promise<Blob> {
  const { toBlob } = await import('html-to-image');
  const background = getComputedStyle(document.documentElement).getPropertyValue('--qs-bg').trim() || undefined;
  const blob = await toBlob(element, { backgroundColor: background, cacheBust: true });
  if (!blob) throw new Error('the board could not be drawn');
  return blob;
}
