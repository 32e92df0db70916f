// Browser tests of the styles, fonts, themes and the UI gallery against the
// production build, in Debian's chromium.
// Run: cd web && npx vite build && node tests/e2e/run-ui.mjs
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFile, mkdir } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const distDir = normalize(join(here, '../../../dist'));
const shotsDir = join(here, 'screenshots');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};
// The page's policy as the desktop program serves it (scripts from our files only).
const POLICY = "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self' data:; img-src 'self' data:";

function serve(root) {
  const server = createServer(async (req, res) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    const rel = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname).replace(/^\/+/, '');
    const file = normalize(join(root, rel));
    if (!file.startsWith(root + sep)) return res.writeHead(404).end();
    try {
      const body = await readFile(file);
      const headers = { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream', 'cache-control': 'no-store' };
      if (extname(file) === '.html') headers['content-security-policy'] = POLICY;
      res.writeHead(200, headers).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ origin: `http://127.0.0.1:${port}`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

async function launch() {
  const executablePath = '/usr/bin/chromium';
  if (!existsSync(executablePath)) throw new Error('Debian chromium is missing');
  const { chromium } = await import('playwright-core');
  return chromium.launch({
    executablePath,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

/** Opens a page, recording every request and every policy violation. */
async function open(browser, origin, path, { width = 1280, height = 900, theme } = {}) {
  const context = await browser.newContext({ viewport: { width, height } });
  if (theme) await context.addInitScript((id) => localStorage.setItem('quillstead:theme', id), theme);
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.goto(origin + path);
  await page.waitForLoadState('networkidle');
  return { page, context, requests, errors };
}

const rootVar = (page, name) => page.evaluate((n) => getComputedStyle(document.documentElement).getPropertyValue(n).trim(), name);

test('the head is in order and theme-init.js runs first, under the strict policy', async ({ browser, origin }) => {
  const { page, context, errors } = await open(browser, origin, '/');
  const head = await page.evaluate(() => Array.from(document.head.children).map((el) => el.outerHTML.slice(0, 60)));
  assert.match(head[0], /charset/);
  const scripts = await page.evaluate(() => Array.from(document.querySelectorAll('script')).map((s) => [s.src, s.type]));
  assert.ok(scripts[0][0].endsWith('/theme-init.js') && scripts[0][1] === '', JSON.stringify(scripts));
  assert.ok(scripts.every(([src]) => src !== ''), 'no inline scripts');
  assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'literary-dark');
  assert.deepEqual(errors, []);
  await context.close();
});

test('tokens the design fixes are the computed defaults', async ({ browser, origin }) => {
  const { page, context } = await open(browser, origin, '/');
  const expected = {
    '--qs-bg': '#0e0e18',
    '--qs-gold': '#d4a847',
    '--qs-gold2': '#e3be6d',
    '--qs-text-sm': '.78rem',
    '--qs-sp-9': '24px',
    '--qs-r-input': '12px', // the applied theme's radius alias wins over the sheet's 7px
    '--qs-z-toast': '2200',
    '--qs-mood-eerie': '#7c3aed',
    '--qs-on-gold': '#1a1408',
    '--qs-backdrop-scrim': '#00000080',
    '--qs-motion-slow': '0.24s',
  };
  for (const [name, value] of Object.entries(expected)) assert.equal(await rootVar(page, name), value, name);
  await context.close();
});

test('root font size follows the width, and uiFontSize wins', async ({ browser, origin }) => {
  for (const [width, size] of [[450, '13px'], [500, '14px'], [700, '15px'], [1000, '16px']]) {
    const { page, context } = await open(browser, origin, '/', { width });
    assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).fontSize), size, `width ${width}`);
    await page.evaluate(() => (document.documentElement.style.fontSize = '18px'));
    assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).fontSize), '18px');
    await context.close();
  }
});

// The gallery page applies the stored theme alone; the full app re-applies the
// settings' theme at start, which the frame's tests cover.
test('each built-in theme sets data-theme, its colours and the theme-color meta', async ({ browser, origin }) => {
  const themes = { 'literary-dark': '#0e0e18', 'noir-ink': '#0b0c14', 'paper-light': '#f4f1e8', 'sapphire-night': '#0b1324', 'sage-dusk': '#0d1614', 'ember-rust': '#160f11' };
  for (const [id, bg] of Object.entries(themes)) {
    const { page, context } = await open(browser, origin, '/#/dev/ui', { theme: id });
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), id);
    assert.equal(await rootVar(page, '--qs-bg'), bg, id);
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="theme-color"]').content), bg);
    // Sheets loaded after the theme's (lazy page styles) never redefine the root's tokens.
    const rootAfterTheme = await page.evaluate(() => {
      const theme = document.getElementById('qs-theme');
      return [...document.styleSheets]
        .filter((sheet) => sheet.ownerNode !== theme && theme.compareDocumentPosition(sheet.ownerNode) & Node.DOCUMENT_POSITION_FOLLOWING)
        .flatMap((sheet) => [...sheet.cssRules].map((rule) => rule.selectorText ?? ''))
        .filter((selector) => /(^|,)\s*(:root|html)\b/.test(selector));
    });
    assert.deepEqual(rootAfterTheme, [], id);
    await context.close();
  }
  const { page, context } = await open(browser, origin, '/#/dev/ui', { theme: 'noir-ink' });
  // Its cssVars win over the token value (read from the rule: the computed value substitutes the var()).
  const line = await page.evaluate(() => document.getElementById('qs-theme').sheet.cssRules[0].style.getPropertyValue('--qs-line').trim());
  assert.equal(line, 'var(--qs-overlay-06)');
  await context.close();
});

test('a hostile stored custom theme cannot inject rules or reach the network', async ({ browser, origin }) => {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    localStorage.setItem('quillstead:theme', 'user:evil');
    localStorage.setItem(
      'quillstead:custom-themes',
      JSON.stringify({
        'user:evil': {
          schemaVersion: 2, id: 'user:evil', name: 'Evil', group: 'dark',
          color: { bg: '#101010;}body{display:none', panel: 'url(https://evil.example/p.png)', text: '#eeeeee' },
          typography: { fonts: { serif: 'x}:root{--qs-bg:red' } },
          cssVars: { '--qs-glow-soft': 'url(https://evil.example/x.png)', '--a;}body{display:none;--b': 'red', '--qs-accent-blue': '#123456' },
        },
      }),
    );
  });
  const page = await context.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  await page.goto(origin + '/#/dev/ui');
  await page.waitForSelector('[data-testid="ui-gallery"]');
  assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'user:evil');
  assert.equal(await rootVar(page, '--qs-text'), '#eeeeee');
  assert.equal(await rootVar(page, '--qs-accent-blue'), '#123456');
  assert.equal(await rootVar(page, '--qs-bg'), '#0e0e18');
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).display), 'block');
  const themeCss = await page.evaluate(() => Array.from(document.getElementById('qs-theme').sheet.cssRules).map((r) => r.cssText).join(''));
  assert.doesNotMatch(themeCss, /url\(|evil\.example|display: none/);
  assert.ok(requests.every((u) => u.startsWith(origin)), requests.filter((u) => !u.startsWith(origin)).join());
  await context.close();
});

test('fonts come from our origin only and the three families load', async ({ browser, origin }) => {
  const { page, context, requests } = await open(browser, origin, '/#/dev/ui');
  await page.evaluate(() => document.fonts.ready);
  const loaded = await page.evaluate(async () => {
    await Promise.all(['400 16px "DM Sans"', '400 16px "DM Mono"', '700 16px "Playfair Display"', 'italic 400 16px "Playfair Display"'].map((f) => document.fonts.load(f)));
    return Array.from(document.fonts).filter((f) => f.status === 'loaded').map((f) => `${f.family} ${f.style} ${f.weight}`);
  });
  for (const face of ['"DM Sans" normal 400', '"DM Mono" normal 400', '"Playfair Display" normal 700', '"Playfair Display" italic 400']) {
    const bare = face.replace(/"/g, '');
    assert.ok(loaded.some((l) => l.replace(/["']/g, '').startsWith(bare)), `${face} in ${loaded.join(' | ')}`);
  }
  const faceCount = await page.evaluate(() => document.fonts.size);
  assert.equal(faceCount, 28);
  const fontRequests = requests.filter((u) => u.includes('.woff2'));
  assert.ok(fontRequests.length > 0);
  assert.ok(fontRequests.every((u) => u.startsWith(`${origin}/fonts/qs-font-`)), fontRequests.join());
  assert.ok(requests.every((u) => u.startsWith(origin)), requests.filter((u) => !u.startsWith(origin)).join());
  await context.close();
});

test('brand files and the icon are served', async ({ browser, origin }) => {
  const { page, context } = await open(browser, origin, '/');
  const sizes = await page.evaluate(async () => {
    const out = {};
    for (const src of ['/icon.png', '/brand/logo-wordmark.svg', '/brand/icon-40.svg', '/brand/icon-180.svg', '/brand/icon-192.svg']) {
      const img = new Image();
      img.src = src;
      await img.decode();
      out[src] = [img.naturalWidth, img.naturalHeight];
    }
    return out;
  });
  assert.deepEqual(sizes['/icon.png'], [256, 256]);
  assert.deepEqual(sizes['/brand/logo-wordmark.svg'], [1271, 308]);
  assert.deepEqual(sizes['/brand/icon-40.svg'], [171, 171]);
  await context.close();
});

test('the gallery renders every control, with overlays when asked', async ({ browser, origin }) => {
  const { page, context, errors } = await open(browser, origin, '/#/dev/ui/overlays');
  await page.waitForSelector('[data-testid="ui-gallery"]');
  const titles = await page.$$eval('.qs-gallery__section-title', (els) => els.map((e) => e.textContent));
  assert.deepEqual(titles, [
    'Button variants', 'Button sizes', 'IconButton', 'Chip', 'Tabs', 'Toggle', 'Input / Textarea', 'Select', 'Card',
    'ProgressBar', 'Skeleton', 'EmptyState', 'Dropdown (open)',
  ]);
  const counts = await page.evaluate(() => ({
    buttons: document.querySelectorAll('.qs-btn').length,
    switches: document.querySelectorAll('[role="switch"]').length,
    tabs: document.querySelectorAll('[role="tab"]').length,
    progress: document.querySelectorAll('[role="progressbar"]').length,
    skeletons: document.querySelectorAll('.qs-skeleton').length,
    menuItems: document.querySelectorAll('.qs-dropdown [role="menuitem"]').length,
    dialog: document.querySelector('[role="dialog"] .qs-modal__title')?.textContent,
    typelessButtons: Array.from(document.querySelectorAll('button')).filter((b) => !b.getAttribute('type')).length,
  }));
  assert.equal(counts.switches, 3);
  assert.equal(counts.tabs, 3);
  assert.equal(counts.progress, 2);
  assert.equal(counts.skeletons, 3);
  assert.equal(counts.menuItems, 3);
  assert.equal(counts.dialog, 'Sample modal');
  assert.equal(counts.typelessButtons, 0);
  assert.ok(counts.buttons >= 17);
  assert.equal(await page.$eval('[role="progressbar"]', (el) => el.getAttribute('aria-valuenow')), '30');
  assert.deepEqual(errors, []);

  // Escape closes the dialog; then the select opens its list and chooses.
  await page.keyboard.press('Escape');
  await page.waitForSelector('.qs-modal', { state: 'detached' });
  await page.click('.qs-select__trigger');
  await page.click('text=Option B');
  assert.equal(await page.textContent('.qs-select__value'), 'Option B');
  await context.close();
});

test('screenshots: two themes and a phone width', async ({ browser, origin }) => {
  await mkdir(shotsDir, { recursive: true });
  for (const [name, opts] of [
    ['gallery-literary-dark', { theme: 'literary-dark' }],
    ['gallery-paper-light', { theme: 'paper-light' }],
    ['gallery-phone', { theme: 'sapphire-night', width: 390, height: 844 }],
  ]) {
    const { page, context } = await open(browser, origin, '/#/dev/ui', opts);
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: join(shotsDir, `${name}.png`), fullPage: true });
    await context.close();
  }
  // A kit modal at a phone width opens as a bottom sheet at least 70vh high.
  const { page, context } = await open(browser, origin, '/#/dev/ui/overlays', { width: 600, height: 800 });
  const box = await page.$eval('.qs-modal', (el) => el.getBoundingClientRect().toJSON());
  assert.ok(box.height >= 560 && Math.round(box.bottom) === 800, JSON.stringify(box));
  await page.screenshot({ path: join(shotsDir, 'modal-phone.png') });
  await context.close();
});

const server = await serve(distDir);
const browser = await launch();
let passed = 0;
let failed = 0;
for (const { name, fn } of tests) {
  try {
    await fn({ browser, origin: server.origin });
    passed++;
    console.log(`ok - ${name}`);
  } catch (error) {
    failed++;
    console.log(`not ok - ${name}\n  ${String(error?.stack ?? error).split('\n').slice(0, 6).join('\n  ')}`);
  }
}
await browser.close();
await server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
