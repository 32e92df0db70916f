// Paints the window's backdrop picture off the window's thread: on an
// offscreen canvas, encoded and read back as a data address.
import { paintBackdrop } from './backdropPainting';
import type { BackdropAnswer, BackdropRequest } from './backdropPicture';

/** A worker's synchronous reader (the window's type library does not name it). */
declare const FileReaderSync: { new (): { readAsDataURL(blob: Blob): string } };

async function paintOffscreen(request: BackdropRequest): Promise<string> {
  const canvas = new OffscreenCanvas(request.width, request.height);
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('no 2d context');
  paintBackdrop(ctx, request.width, request.height, (name) => request.variables[name] ?? '');
  const blob = await canvas.convertToBlob({ type: 'image/png' });
  return new FileReaderSync().readAsDataURL(blob);
}

const answer = (message: BackdropAnswer) => self.postMessage(message);

self.onmessage = (event: MessageEvent<BackdropRequest>) => {
  const request = event.data;
  paintOffscreen(request).then(
    (url) => answer({ id: request.id, url }),
    (error: unknown) => answer({ id: request.id, error: error instanceof Error ? error.message : String(error) }),
  );
};
