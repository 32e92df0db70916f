import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const webRoot = fileURLToPath(new URL('../..', import.meta.url));

// A production build: development builds behave differently (double effects, debug logging).
export default defineConfig({
  root: `${here}harness`,
  base: './',
  mode: 'production',
  logLevel: 'warn',
  resolve: { alias: { '@': webRoot } },
  build: {
    outDir: `${here}.harness-dist`,
    emptyOutDir: true,
    modulePreload: { polyfill: false },
    minify: true,
  },
});
