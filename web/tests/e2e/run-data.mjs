// Browser tests of the data functions against a production build, in
// Debian's chromium. Run: node tests/e2e/run-data.mjs
import assert from 'node:assert/strict';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite } from './harness-server.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const distDir = join(tmpdir(), 'quillstead-data-harness');

async function buildDataHarness() {
  const { build } = await import('vite');
  await build({ configFile: join(here, 'vite.data-harness.config.ts'), mode: 'production' });
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

async function openPage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.qs !== undefined);
  return page;
}

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => window.qs !== undefined);
}

const allLocalStorage = (page) =>
  page.evaluate(() => Object.keys(localStorage).map((key) => `${key}=${localStorage.getItem(key)}`).join('\n'));

test('a fresh profile shows the tutorial project, stored at once', async ({ context, url }) => {
  const page = await openPage(context, url);
  const projects = await page.evaluate(() => window.qs.projects());
  assert.deepEqual(projects.map((p) => [p.id, p.title, p.words]), [['orchard', 'Welcome to Quillstead — Tutorial', 670]]);
  await page.waitForFunction(() => localStorage.getItem('quillstead:db:projects') !== null);
  await reload(page);
  assert.equal((await page.evaluate(() => window.qs.projects())).length, 1);
});

test('a rename persists across a reload', async ({ context, url }) => {
  const page = await openPage(context, url);
  await page.evaluate(() => window.qs.rename('orchard', 'My Orchard'));
  // The debounced flush writes it; no explicit flush here.
  await page.waitForFunction(() => (localStorage.getItem('quillstead:db:projects') ?? '').includes('My Orchard'), null, { timeout: 5000 });
  await reload(page);
  assert.equal((await page.evaluate(() => window.qs.projects()))[0].title, 'My Orchard');
});

test('AI keys never appear in any local-storage value', async ({ context, url }) => {
  const page = await openPage(context, url);
  const saved = await page.evaluate(() =>
    window.qs.saveAi({ provider: 'OpenAI', apiKey: 'sk-local-secret-1', apiKeys: { OpenAI: 'sk-local-secret-1', Anthropic: 'sk-ant-secret-2' } }),
  );
  assert.equal(saved.apiKeys.Anthropic, 'sk-ant-secret-2');
  await page.evaluate(() => window.qs.flush());
  await reload(page);
  const stored = await allLocalStorage(page);
  assert.ok(stored.includes('quillstead:db:ai-settings'), 'the settings themselves are stored');
  assert.ok(!stored.includes('sk-local-secret-1') && !stored.includes('sk-ant-secret-2'), 'a key reached local storage');
  // The tab still has them for the session.
  const ai = await page.evaluate(() => window.qs.ai());
  assert.equal(ai.apiKeys.OpenAI, 'sk-local-secret-1');
});

async function main() {
  await buildDataHarness();
  await runSuite(tests, { root: distDir });
}

main().catch((error) => {
  console.error(error);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
