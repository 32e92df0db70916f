// An uploaded photo may be several megabytes; stored as it is inside the
// projects domain it would eat the local-storage quota, and a flush that fails
// on quota keeps every domain, scene text included, from being written. Covers
// are therefore redrawn small and re-encoded before they are stored.

export const COVER_MAX_WIDTH = 300;
export const COVER_MAX_HEIGHT = 400;
/** Length of the data URL, in characters, that a stored cover may reach. */
export const COVER_BUDGET = 140_000;
const QUALITIES = [0.85, 0.7, 0.55, 0.4];

export class CoverImageError extends Error {
  constructor(readonly reason: 'unreadable' | 'too-large') {
    super(reason === 'unreadable' ? 'cover image could not be read' : 'cover image is too large');
    this.name = 'CoverImageError';
  }
}

/** The largest size within the bounds that keeps the aspect ratio; never enlarges. */
export function fitWithin(width: number, height: number, maxWidth = COVER_MAX_WIDTH, maxHeight = COVER_MAX_HEIGHT) {
  if (!(width > 0) || !(height > 0)) return { width: 0, height: 0 };
  const scale = Math.min(1, maxWidth / width, maxHeight / height);
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** Tries falling qualities until the encoded image fits the budget. */
export function encodeWithinBudget(encode: (quality: number) => string, budget = COVER_BUDGET): string {
  for (const quality of QUALITIES) {
    const url = encode(quality);
    if (url.startsWith('data:image/') && url.length <= budget) return url;
  }
  throw new CoverImageError('too-large');
}

async function decode(file: Blob): Promise<CanvasImageSource & { width: number; height: number }> {
  if (typeof createImageBitmap === 'function') {
    try {
      return await createImageBitmap(file);
    } catch {
      throw new CoverImageError('unreadable');
    }
  }
  const url = URL.createObjectURL(file);
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    return image;
  } catch {
    throw new CoverImageError('unreadable');
  } finally {
    URL.revokeObjectURL(url);
  }
}

export interface ImageBounds {
  maxWidth: number;
  maxHeight: number;
  /** Longest data URL, in characters. */
  budget: number;
}

const COVER_BOUNDS: ImageBounds = { maxWidth: COVER_MAX_WIDTH, maxHeight: COVER_MAX_HEIGHT, budget: COVER_BUDGET };

/** A small JPEG data URL of the chosen image (a cover unless other bounds are given), or a `CoverImageError`. */
export async function prepareCoverImage(file: Blob, bounds: ImageBounds = COVER_BOUNDS): Promise<string> {
  if (!file.type.startsWith('image/')) throw new CoverImageError('unreadable');
  const image = await decode(file);
  const size = fitWithin(image.width, image.height, bounds.maxWidth, bounds.maxHeight);
  if (size.width === 0) throw new CoverImageError('unreadable');
  const canvas = document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  const context = canvas.getContext('2d');
  if (!context) throw new CoverImageError('unreadable');
  // JPEG has no transparency: a transparent PNG would otherwise turn black.
  context.fillStyle = '#12182c';
  context.fillRect(0, 0, size.width, size.height);
  context.drawImage(image, 0, 0, size.width, size.height);
  if ('close' in image && typeof image.close === 'function') image.close();
  return encodeWithinBudget((quality) => canvas.toDataURL('image/jpeg', quality), bounds.budget);
}
