// Hands a file to the web view as a download, the way files leave the program
// until the native save operation is there.

/** Long enough for the web view to have read the file before its address goes. */
export const REVOKE_AFTER_MS = 60_000;

export function downloadFile(fileName: string, text: string, type: string): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  link.style.display = 'none';
  document.body.append(link);
  try {
    link.click();
  } finally {
    link.remove();
    // Revoked at once, WebKit can lose the download it is still starting.
    setTimeout(() => URL.revokeObjectURL(url), REVOKE_AFTER_MS);
  }
}
