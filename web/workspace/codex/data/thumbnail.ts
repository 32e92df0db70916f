// The avatar thumbnail kept in the entry: at most 256 px on its longer side,
// JPEG at quality 0.82.
import { isCodexImageValue } from '../../../data/functions';

export const THUMBNAIL_MAX_SIDE = 256;
export const THUMBNAIL_QUALITY = 0.82;

export function thumbnailSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, THUMBNAIL_MAX_SIDE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('the picture could not be read'));
    image.src = src;
  });
}

/**
 * The thumbnail of a picture, or null when none can be made (no drawing
 * context, a picture the web view cannot read, an encoding failure): the
 * picture is then refused, never kept at full size in its place.
 */
export async function makeCodexThumbnail(dataUrl: string): Promise<string | null> {
  try {
    const image = await loadImage(dataUrl);
    if (!image.naturalWidth || !image.naturalHeight) return null;
    const size = thumbnailSize(image.naturalWidth, image.naturalHeight);
    const canvas = document.createElement('canvas');
    canvas.width = size.width;
    canvas.height = size.height;
    const context = canvas.getContext('2d');
    if (!context) return null;
    // JPEG has no transparency: transparent parts would turn black.
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, size.width, size.height);
    context.drawImage(image, 0, 0, size.width, size.height);
    const thumbnail = canvas.toDataURL('image/jpeg', THUMBNAIL_QUALITY);
    return isCodexImageValue(thumbnail) ? thumbnail : null;
  } catch {
    return null;
  }
}
