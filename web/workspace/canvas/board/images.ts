// A picture on the board is stored inside the canvas domain, so it is redrawn
// small first: a photo as chosen would eat the storage quota, and a flush that
// fails on quota keeps every later change from being written.
import { CoverImageError, prepareCoverImage } from '../../dashboard/model/coverUpload';

export const CANVAS_IMAGE_BOUNDS = { maxWidth: 1024, maxHeight: 1024, budget: 350_000 } as const;

export type CanvasImageResult = { ok: true; dataUrl: string } | { ok: false; reason: 'unreadable' | 'too-large' };

export async function prepareCanvasImage(file: Blob): Promise<CanvasImageResult> {
  try {
    return { ok: true, dataUrl: await prepareCoverImage(file, CANVAS_IMAGE_BOUNDS) };
  } catch (error) {
    return { ok: false, reason: error instanceof CoverImageError ? error.reason : 'unreadable' };
  }
}
