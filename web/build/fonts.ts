// The program's own font files: copied from the npm font packages under
// stable names, with one style sheet declaring every face (the three
// families of the interface and the dyslexia-friendly face the accessibility
// setting switches the editor to). Nothing is fetched from outside our origin.
// A face is only downloaded once text uses it.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';

const require = createRequire(import.meta.url);

function packageDir(name: string): string {
  return dirname(require.resolve(`${name}/package.json`));
}

interface FontFile {
  id: string;
  source: string;
  subset: string;
  faces: Array<{ family: string; style: 'normal' | 'italic'; weight: number }>;
}

const MONO = '@fontsource/dm-mono';
const SANS = '@fontsource-variable/dm-sans';
const SERIF = '@fontsource-variable/playfair-display';
const DYSLEXIC = '@fontsource/opendyslexic';

function files(): FontFile[] {
  const list: FontFile[] = [];
  for (const subset of ['latin', 'latin-ext']) {
    for (const weight of [400, 500]) {
      list.push({
        id: `dm-mono-${subset}-${weight}`,
        source: join(packageDir(MONO), 'files', `dm-mono-${subset}-${weight}-normal.woff2`),
        subset,
        faces: [{ family: 'DM Mono', style: 'normal', weight }],
      });
    }
  }
  for (const subset of ['latin', 'latin-ext']) {
    list.push({
      id: `dm-sans-${subset}`,
      source: join(packageDir(SANS), 'files', `dm-sans-${subset}-wght-normal.woff2`),
      subset,
      faces: [400, 500, 600, 700].map((weight) => ({ family: 'DM Sans', style: 'normal' as const, weight })),
    });
  }
  for (const subset of ['latin', 'latin-ext', 'cyrillic', 'vietnamese']) {
    list.push({
      id: `playfair-display-${subset}`,
      source: join(packageDir(SERIF), 'files', `playfair-display-${subset}-wght-normal.woff2`),
      subset,
      faces: [400, 600, 700].map((weight) => ({ family: 'Playfair Display', style: 'normal' as const, weight })),
    });
    list.push({
      id: `playfair-display-${subset}-italic`,
      source: join(packageDir(SERIF), 'files', `playfair-display-${subset}-wght-italic.woff2`),
      subset,
      faces: [{ family: 'Playfair Display', style: 'italic', weight: 400 }],
    });
  }
  // Its package ships the latin subset only; other scripts fall back to the editor's own stack.
  for (const weight of [400, 700]) {
    for (const style of ['normal', 'italic'] as const) {
      list.push({
        id: `opendyslexic-latin-${weight}${style === 'italic' ? '-italic' : ''}`,
        source: join(packageDir(DYSLEXIC), 'files', `opendyslexic-latin-${weight}-${style}.woff2`),
        subset: 'latin',
        faces: [{ family: 'OpenDyslexic', style, weight }],
      });
    }
  }
  return list;
}

function unicodeRanges(): Record<string, string> {
  return JSON.parse(readFileSync(join(packageDir(SERIF), 'unicode.json'), 'utf8'));
}

export interface FontAsset {
  fileName: string;
  source: Uint8Array | string;
}

export function fontAssets(): FontAsset[] {
  const ranges = unicodeRanges();
  const assets: FontAsset[] = [];
  const faces: string[] = [];
  for (const file of files()) {
    const url = `/fonts/qs-font-${file.id}.woff2`;
    assets.push({ fileName: url.slice(1), source: readFileSync(file.source) });
    for (const face of file.faces) {
      faces.push(
        `@font-face{font-family:"${face.family}";font-style:${face.style};font-weight:${face.weight};font-display:swap;` +
          `src:url("${url}") format("woff2");unicode-range:${ranges[file.subset]};}`,
      );
    }
  }
  assets.push({ fileName: 'fonts/fonts.css', source: faces.join('\n') + '\n' });
  return assets;
}
