// Paints the backdrop picture and answers it as a data address (the page's
// content policy loads pictures from no blob). A worker paints and encodes it
// where the web view has one with an offscreen canvas: on the window's thread
// the encoding alone held the window for about 50 ms at every resize and
// theme. Elsewhere the window paints it as before.
import { readBlobAsDataUrl } from '../../platform/dataUrl';
import { paintBackdrop } from './backdropPainting';

export interface BackdropRequest {
  id: number;
  width: number;
  height: number;
  /** The layers' custom properties, read in the window. */
  variables: Record<string, string>;
}

export type BackdropAnswer = { id: number; url: string } | { id: number; error: string };

function paintInWindow(doc: Document, request: BackdropRequest): Promise<string> {
  const canvas = doc.createElement('canvas');
  canvas.width = request.width;
  canvas.height = request.height;
  const ctx = canvas.getContext('2d');
  if (!ctx) return Promise.reject(new Error('no 2d context'));
  paintBackdrop(ctx, request.width, request.height, (name) => request.variables[name] ?? '');
  return new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png')).then((blob) => {
    if (!blob) throw new Error('the picture was not encoded');
    return readBlobAsDataUrl(blob);
  });
}

/** Whether a worker can paint here: one that cannot start or answer is not asked again. */
let workerUsable = true;

function paintInWorker(request: BackdropRequest): Promise<string> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./backdrop.worker.ts', import.meta.url), { type: 'module', name: 'backdrop' });
    // Pictures are rare (start-up, a settled resize, a theme): the worker goes with its answer.
    const done = () => worker.terminate();
    worker.onmessage = (event: MessageEvent<BackdropAnswer>) => {
      done();
      if ('url' in event.data) resolve(event.data.url);
      else reject(new Error(event.data.error));
    };
    worker.onerror = (event) => {
      event.preventDefault();
      done();
      reject(new Error(event.message || 'the backdrop worker failed'));
    };
    worker.postMessage(request);
  });
}

/** The picture for `request`, painted off the window's thread where it can be. */
export async function paintBackdropPicture(doc: Document, request: BackdropRequest): Promise<string> {
  if (workerUsable && typeof Worker === 'function' && typeof OffscreenCanvas === 'function') {
    try {
      return await paintInWorker(request);
    } catch {
      workerUsable = false;
    }
  }
  return paintInWindow(doc, request);
}
