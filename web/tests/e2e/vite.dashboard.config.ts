import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const webRoot = fileURLToPath(new URL('../..', import.meta.url));

// The application as built for release, with the page list swapped for ours.
function withDashboardPages(): Plugin {
  return {
    name: 'qs-dashboard-pages',
    enforce: 'pre',
    resolveId(source, importer) {
      if (source === './pageModules' && importer?.replace(/\\/g, '/').endsWith('/shell/frame/PageArea.tsx')) {
        return `${here}dashboard-app/pageModules.ts`;
      }
      return null;
    },
  };
}

export default defineConfig({
  root: webRoot,
  publicDir: `${webRoot}public`,
  mode: 'production',
  logLevel: 'warn',
  plugins: [withDashboardPages(), react()],
  resolve: { alias: { '@': webRoot } },
  build: {
    outDir: `${here}.dashboard-dist`,
    emptyOutDir: true,
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
  },
});
