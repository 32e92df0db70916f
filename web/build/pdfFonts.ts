// The TrueType fonts the PDF export embeds, taken from Debian's font packages
// (fonts-dejavu-core, fonts-droid-fallback; both in .ci/apt-packages.txt) and
// served as files of our own origin. Only the PDF export fetches them.
import { readFileSync } from 'node:fs';
import type { FontAsset } from './fonts';

export const PDF_FONT_FILES: Record<string, string> = {
  'fonts/pdf/DejaVuSans.ttf': '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf',
  'fonts/pdf/DejaVuSans-Bold.ttf': '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf',
  'fonts/pdf/DejaVuSans-Oblique.ttf': '/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf',
  'fonts/pdf/DejaVuSans-BoldOblique.ttf': '/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf',
  'fonts/pdf/DroidSansFallbackFull.ttf': '/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf',
};

export function pdfFontAssets(): FontAsset[] {
  return Object.entries(PDF_FONT_FILES).map(([fileName, path]) => {
    try {
      return { fileName, source: readFileSync(path) };
    } catch (error) {
      throw new Error(`${path} is missing: install the Debian font packages (scripts/setup.sh) — ${String(error)}`);
    }
  });
}
