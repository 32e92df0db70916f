// Build-time assets of the front end: fonts copied from the npm packages, the
// brand PNGs drawn from code and the wordmark outlined from the bundled serif.
// The dev server serves the same bytes.
import type { Plugin } from 'vite';
import { brandAssets } from './brand';
import { fontAssets, type FontAsset } from './fonts';
import { pdfFontAssets } from './pdfFonts';
import { wordmarkAssets } from './wordmark';

const TYPES: Record<string, string> = {
  '.woff2': 'font/woff2',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
};

function allAssets(): FontAsset[] {
  return [...fontAssets(), ...brandAssets(), ...wordmarkAssets(), ...pdfFontAssets()];
}

export function quillsteadAssets(): Plugin {
  let cache: Map<string, FontAsset> | null = null;
  const byPath = () => (cache ??= new Map(allAssets().map((a) => [`/${a.fileName}`, a])));
  return {
    name: 'quillstead-assets',
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const path = (req.url ?? '').split('?')[0];
        const asset = byPath().get(path);
        if (!asset) return next();
        const ext = path.slice(path.lastIndexOf('.'));
        res.setHeader('content-type', TYPES[ext] ?? 'application/octet-stream');
        res.end(asset.source);
      });
    },
    generateBundle() {
      for (const asset of allAssets()) {
        this.emitFile({ type: 'asset', fileName: asset.fileName, source: asset.source });
      }
    },
  };
}
