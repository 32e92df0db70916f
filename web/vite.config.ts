import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';
import { readBuildSettings } from './build/buildSettings';
import { quillsteadAssets } from './build/vitePlugins';

const here = fileURLToPath(new URL('.', import.meta.url));

/**
 * The main window imports the frame's chunk only after the entry has run,
 * and the frame the first page's (the dashboard) only once it renders;
 * named in the page, their bytes (and styles) arrive while the entry is
 * still being read. Links, not scripts: the strict script policy holds.
 */
const PRELOADED_CHUNKS = ['/shell/frame/App.tsx', '/workspace/dashboard/index.ts'];

function preloadFrameChunk(): Plugin {
  return {
    name: 'quillstead-preload-frame',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, ctx) {
        const roots = PRELOADED_CHUNKS.map((ending) =>
          Object.values(ctx.bundle ?? {}).find(
            (output) => output.type === 'chunk' && output.facadeModuleId?.replace(/\\/g, '/').endsWith(ending),
          ),
        ).filter((output) => output !== undefined && output.type === 'chunk');
        if (roots.length === 0) return [];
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
        for (const root of roots) visit(root.fileName);
        const css = new Set(chunks.flatMap((file) => {
          const chunk = ctx.bundle?.[file];
          return chunk && chunk.type === 'chunk' ? [...(chunk.viteMetadata?.importedCss ?? [])] : [];
        }));
        const styles = [...css].map((file) => ({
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
  // The service origins, shared with the native build's content security policy.
  define: { __QS_BUILD_SETTINGS__: JSON.stringify(readBuildSettings()) },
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
    // Bounds for a test that hangs, not targets: the suite runs beside other suites on shared cores.
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // Half the cores: on a machine shared with other suites, a worker that
    // cannot start within the runner's fixed 60 s fails its whole file.
    maxWorkers: '50%',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'tests/e2e/**'],
  },
});
