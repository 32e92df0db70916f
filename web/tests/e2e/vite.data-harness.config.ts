import { defineConfig } from 'vite';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const webRoot = fileURLToPath(new URL('../..', import.meta.url));

export const dataHarnessDist = join(tmpdir(), 'quillstead-data-harness');

// A production build, outside the source tree.
export default defineConfig({
  root: `${here}data-harness`,
  base: './',
  mode: 'production',
  logLevel: 'warn',
  resolve: { alias: { '@': webRoot } },
  build: {
    outDir: dataHarnessDist,
    emptyOutDir: true,
    modulePreload: { polyfill: false },
    minify: true,
  },
});
