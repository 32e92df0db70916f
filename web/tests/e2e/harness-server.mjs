// Builds the harness page, serves it on 127.0.0.1 and starts Debian's chromium.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { reportEach } from './testReport.mjs';
import { STORED_DOMAIN_READERS } from './storedDomains.mjs';
export { storedDomainData, storedDomainExpression, storedDomainText, STORED_DOMAIN_READERS } from './storedDomains.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const distDir = join(here, '.harness-dist');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css',
  '.map': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.json': 'application/json',
};

export async function buildHarness() {
  const { build } = await import('vite');
  await build({ configFile: join(here, 'vite.harness.config.ts'), mode: 'production' });
}

/** Serves the folder; `policy`, when given, is sent as the HTML pages' content security policy. */
export function serve(root = distDir, { policy } = {}) {
  const server = createServer(async (req, res) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    const rel = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname).replace(/^\/+/, '');
    const file = normalize(join(root, rel));
    if (!file.startsWith(root + sep)) {
      res.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      const headers = { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream', 'cache-control': 'no-store' };
      if (policy && extname(file) === '.html') headers['content-security-policy'] = policy;
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

export async function launchChromium() {
  const executablePath = '/usr/bin/chromium';
  if (!existsSync(executablePath)) throw new Error('Debian chromium is missing: apt-get install chromium');
  const { chromium } = await import('playwright-core');
  return chromium.launch({
    executablePath,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

/** Waits until the frame's start-up is done, passing the first-run wizard when it shows. */
export async function waitForApp(page, timeout = 15000) {
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout });
  const wizard = page.getByRole('dialog', { name: 'Welcome to Quillstead' });
  if (await wizard.isVisible().catch(() => false)) {
    await wizard.getByRole('button', { name: 'Continue' }).click();
    await wizard.getByRole('button', { name: 'Skip for now' }).click();
    await wizard.waitFor({ state: 'detached' });
  }
}

/**
 * Before the page's first start, stores the given persistence domains (as
 * the engine's envelopes) and local-storage keys; a reload keeps what the
 * page has written since.
 */
export async function seedStorage(target, { domains = {}, keys = {} }) {
  await target.addInitScript(
    ([stores, values]) => {
      if (localStorage.getItem('quillstead:test-seeded')) return;
      for (const [domain, data] of Object.entries(stores)) {
        localStorage.setItem(`quillstead:db:${domain}`, JSON.stringify({ schemaVersion: 1, savedAt: new Date().toISOString(), data }));
      }
      for (const [key, value] of Object.entries(values)) localStorage.setItem(key, value);
      localStorage.setItem('quillstead:test-seeded', '1');
    },
    [domains, keys],
  );
}

/**
 * Runs browser tests one after another, each in a fresh context, printing a
 * line per test and the closing "N passed, N failed" line; a failure sets the
 * exit code.
 */
export async function runSuite(tests, { root, contextOptions = {}, prepareContext, policy } = {}) {
  const server = await serve(root, { policy });
  const browser = await launchChromium();
  try {
    return await reportEach(tests, async ({ fn }) => {
      const context = await browser.newContext(contextOptions);
      try {
        await context.addInitScript(STORED_DOMAIN_READERS);
        if (prepareContext) await prepareContext(context);
        await fn({ browser, context, url: server.url });
      } finally {
        await context.close();
      }
    });
  } finally {
    await browser.close();
    await server.close();
  }
}
