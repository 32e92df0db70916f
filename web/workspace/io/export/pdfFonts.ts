// Fetches the PDF's font files from our own origin, once per window, and only
// the CJK fallback when the book has text that needs it.
import { blobToBase64 } from '../../../platform/saveFile';
import type { FaceStyle, PdfFonts } from './pdf';

const MAIN_FILES: Record<FaceStyle, string> = {
  normal: '/fonts/pdf/DejaVuSans.ttf',
  bold: '/fonts/pdf/DejaVuSans-Bold.ttf',
  italic: '/fonts/pdf/DejaVuSans-Oblique.ttf',
  bolditalic: '/fonts/pdf/DejaVuSans-BoldOblique.ttf',
};
const CJK_FILE = '/fonts/pdf/DroidSansFallbackFull.ttf';

const cache = new Map<string, Promise<string>>();

function fetchBase64(path: string): Promise<string> {
  let pending = cache.get(path);
  if (!pending) {
    pending = fetch(path).then(async (response) => {
      if (!response.ok) throw new Error(`the PDF font ${path} could not be loaded (${response.status})`);
      return blobToBase64(await response.blob());
    });
    pending.catch(() => cache.delete(path));
    cache.set(path, pending);
  }
  return pending;
}

export async function loadPdfFonts(withCjk: boolean): Promise<PdfFonts> {
  const styles = Object.keys(MAIN_FILES) as FaceStyle[];
  const [main, cjk] = await Promise.all([
    Promise.all(styles.map((s) => fetchBase64(MAIN_FILES[s]))),
    withCjk ? fetchBase64(CJK_FILE) : Promise.resolve(undefined),
  ]);
  return { main: Object.fromEntries(styles.map((s, i) => [s, main[i]])) as Record<FaceStyle, string>, cjk };
}
