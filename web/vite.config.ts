import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';
import { quillsteadAssets } from './build/vitePlugins';

const here = fileURLToPath(new URL('.', import.meta.url));

/**
 * The main window imports the frame's chunk only after the entry has run;
 * named in the page, its bytes (and its styles) arrive while the entry is
 * still being read. Links, not scripts: the strict script policy holds.
 */
function preloadFrameChunk(): Plugin {
  return {
    name: 'quillstead-preload-frame',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, ctx) {
        const frame = Object.values(ctx.bundle ?? {}).find(
          (output) => output.type === 'chunk' && output.facadeModuleId?.replace(/\\/g, '/').endsWith('/shell/frame/App.tsx'),
        );
        if (!frame || frame.type !== 'chunk') return [];
        // The chunks it imports too: found only once the frame's own bytes
        // are read, each would otherwise start a second round of fetching.
        const chunks: string[] = [];
        // The entry's own imports are preloaded by the build already.
        const withEntry = new Set(
          Object.values(ctx.bundle ?? {}).flatMap((output) => (output.type === 'chunk' && output.isEntry ? output.imports : [])),
        );
        const visit = (fileName: string) => {
          const chunk = ctx.bundle?.[fileName];
          if (!chunk || chunk.type !== 'chunk' || chunk.isEntry || withEntry.has(fileName) || chunks.includes(fileName)) return;
          chunks.push(fileName);
          chunk.imports.forEach(visit);
        };
        visit(frame.fileName);
        const styles = [...(frame.viteMetadata?.importedCss ?? [])].map((file) => ({
          tag: 'link',
          attrs: { rel: 'preload', as: 'style', crossorigin: true, href: `/${file}` },
          injectTo: 'head' as const,
        }));
        const modules = chunks.map((file) => ({
          tag: 'link',
          attrs: { rel: 'modulepreload', crossorigin: true, href: `/${file}` },
          injectTo: 'head' as const,
        }));
        return [...modules, ...styles];
      },
    },
  };
}

export default defineConfig({
  root: here,
  publicDir: 'public',
  plugins: [react(), quillsteadAssets(), preloadFrameChunk()],
  resolve: { alias: { '@': here } },
  // The desktop program loads the development front end from this port.
  server: { port: 1420, strictPort: true },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    // Scripts are served from the program's own files under a strict policy:
    // no inline module preload polyfill, which would need 'unsafe-inline'.
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
  },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./vitest.setup.ts'],
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'tests/e2e/**'],
  },
});
