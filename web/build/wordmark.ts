/// <reference path="./fontkit.d.ts" />
// The wordmark's lettering drawn as the outlines of the bundled Playfair
// Display bold. An SVG shown as an image sees none of the page's fonts, so
// lettering left as text fell back to a wider system serif and ran out of
// its box; outlines look the same in every engine, and the box is measured
// from them here.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import * as fontkit from 'fontkit';
import type { FontAsset } from './fonts';

const require = createRequire(import.meta.url);

const WORD = 'Quillstead';
const GOLD = '#d4a847';
/** The drawing's height; the ring and quill fill it. */
const VIEW_HEIGHT = 100;
const TEXT_LEFT = 112;
const BASELINE = 68;
const FONT_SIZE = 56;
const LETTER_SPACING = 1;
/** Room kept after the last letter so antialiasing never touches the edge. */
const RIGHT_MARGIN = 6;

// The quill inside the ring, shared with the icons in public/brand.
const MARK =
  '<g><circle cx="50" cy="50" r="34" fill="none" stroke="#d4a847" stroke-width="6"/>' +
  '<path d="M66 70 L80 84" stroke="#d4a847" stroke-width="6" stroke-linecap="round"/>' +
  '<path d="M36 70 C40 52 52 36 68 28 C66 46 54 62 36 70 Z" fill="#e3be6d"/>' +
  '<path d="M36 70 L66 30" stroke="#0e0e18" stroke-width="1.6" stroke-linecap="round"/>' +
  '<path d="M30 78 L37 69" stroke="#e3be6d" stroke-width="3.2" stroke-linecap="round"/></g>';

const COMMAND_LETTERS: Record<fontkit.PathCommand['command'], string> = {
  moveTo: 'M',
  lineTo: 'L',
  quadraticCurveTo: 'Q',
  bezierCurveTo: 'C',
  closePath: 'Z',
};

export interface Lettering {
  /** The outline path, in the drawing's coordinates. */
  d: string;
  /** Where the outlines end on the right (their widest point). */
  right: number;
  top: number;
  bottom: number;
}

function boldSerif(): fontkit.Font {
  const dir = dirname(require.resolve('@fontsource-variable/playfair-display/package.json'));
  const font = fontkit.create(readFileSync(join(dir, 'files', 'playfair-display-latin-wght-normal.woff2')));
  return font.getVariation({ wght: 700 });
}

/** Lays the word out and turns every glyph's outline into one path, measuring its extent as it goes. */
export function letterWord(font: fontkit.Font = boldSerif()): Lettering {
  const scale = FONT_SIZE / font.unitsPerEm;
  const run = font.layout(WORD);
  let penX = TEXT_LEFT;
  let right = -Infinity;
  let top = Infinity;
  let bottom = -Infinity;
  const parts: string[] = [];
  run.glyphs.forEach((glyph, i) => {
    const position = run.positions[i];
    const originX = penX + position.xOffset * scale;
    const originY = BASELINE - position.yOffset * scale;
    for (const { command, args } of glyph.path.commands) {
      const points: string[] = [];
      for (let k = 0; k < args.length; k += 2) {
        const x = originX + args[k] * scale;
        const y = originY - args[k + 1] * scale;
        // Control points bound the curve, so the extent never comes out short.
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
        points.push(`${x.toFixed(2)} ${y.toFixed(2)}`);
      }
      parts.push(COMMAND_LETTERS[command] + points.join(' '));
    }
    penX += position.xAdvance * scale + LETTER_SPACING;
  });
  return { d: parts.join(''), right, top, bottom };
}

/** A wordmark file: the mark and the lettering, in a box of the given pixel size and drawing width. */
export function wordmarkSvg(lettering: Lettering, pixelWidth: number, pixelHeight: number, viewWidth: number): string {
  if (lettering.right + RIGHT_MARGIN > viewWidth || lettering.top < 0 || lettering.bottom > VIEW_HEIGHT) {
    throw new Error(`the wordmark's lettering (right ${lettering.right.toFixed(1)}, top ${lettering.top.toFixed(1)}, bottom ${lettering.bottom.toFixed(1)}) leaves its ${viewWidth} × ${VIEW_HEIGHT} box`);
  }
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${pixelWidth}" height="${pixelHeight}" viewBox="0 0 ${viewWidth} ${VIEW_HEIGHT}" role="img" aria-label="${WORD}">` +
    `${MARK}<path d="${lettering.d}" fill="${GOLD}"/></svg>\n`
  );
}

export function wordmarkAssets(): FontAsset[] {
  const lettering = letterWord();
  return [
    { fileName: 'brand/logo-wordmark.svg', source: wordmarkSvg(lettering, 1271, 308, 412.66) },
    { fileName: 'brand/logo.svg', source: wordmarkSvg(lettering, 916, 221, 414.48) },
  ];
}
