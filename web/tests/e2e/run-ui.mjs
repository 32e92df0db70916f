// Browser tests of the styles, fonts, themes and the UI gallery against the
// production build, in Debian's chromium.
// Run: cd web && npx vite build && node tests/e2e/run-ui.mjs
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite } from './harness-server.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const distDir = normalize(join(here, '../../../dist'));
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);

// The page's policy as the desktop program serves it (scripts from our files only).
const POLICY = "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self' data:; img-src 'self' data:";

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

test('every face fonts.css declares loads from our origin, the three families and the dyslexia-friendly face among them', async ({ browser, origin }) => {
  const { page, context, requests } = await open(browser, origin, '/#/dev/ui');
  const declared = await page.evaluate(async () => ((await (await fetch('/fonts/fonts.css')).text()).match(/@font-face/g) ?? []).length);
  // Loading every face fetches every file; a face whose file is missing or is not a font fails here.
  const faces = await page.evaluate(async () => {
    await Promise.allSettled([...document.fonts].map((face) => face.load()));
    return [...document.fonts].map((f) => ({ family: f.family.replace(/["']/g, ''), style: f.style, weight: f.weight, status: f.status }));
  });
  assert.equal(faces.length, declared, 'every declared face is in the document');
  assert.deepEqual(faces.filter((f) => f.status !== 'loaded'), []);
  const families = new Set(faces.map((f) => f.family));
  assert.deepEqual([...families].sort(), ['DM Mono', 'DM Sans', 'OpenDyslexic', 'Playfair Display']);
  assert.ok(faces.some((f) => f.family === 'Playfair Display' && f.style === 'italic'));
  assert.ok(faces.some((f) => f.family === 'OpenDyslexic' && f.weight === '700' && f.style === 'italic'));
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

/**
 * The gallery as a writer sees it: each section's title and every control in
 * it drawn with a box of its own inside the page, no two controls of a row
 * on top of each other, and each control's text inside its control.
 */
function galleryLayout() {
  const page = document.querySelector('[data-testid="ui-gallery"]').getBoundingClientRect();
  const problems = [];
  const sections = [...document.querySelectorAll('.qs-gallery__section')];
  for (const section of sections) {
    const title = section.querySelector('.qs-gallery__section-title');
    const name = title?.textContent ?? '?';
    if (!title || title.getBoundingClientRect().height === 0) problems.push(`${name}: no title shown`);
    const boxes = [...section.querySelector('.qs-gallery__row').children]
      .filter((el) => el.tagName !== 'STYLE')
      .map((el) => ({ el, r: el.getBoundingClientRect() }));
    boxes.forEach(({ el, r }, i) => {
      const what = `${name} #${i + 1}`;
      if (r.width < 1 || r.height < 1) problems.push(`${what}: not drawn`);
      if (r.left < page.left - 0.5 || r.right > page.right + 0.5) problems.push(`${what}: outside the page`);
      const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (!node.textContent.trim()) continue;
        const range = document.createRange();
        range.selectNodeContents(node);
        for (const t of range.getClientRects()) {
          if (t.left < r.left - 0.5 || t.right > r.right + 0.5) problems.push(`${what}: "${node.textContent.trim()}" runs out of its control`);
        }
      }
      boxes.slice(i + 1).forEach(({ r: o }, j) => {
        if (Math.min(r.right, o.right) - Math.max(r.left, o.left) > 0.5 && Math.min(r.bottom, o.bottom) - Math.max(r.top, o.top) > 0.5) {
          problems.push(`${what} overlaps ${name} #${i + j + 2}`);
        }
      });
    });
  }
  if (document.documentElement.scrollWidth > window.innerWidth + 1) problems.push('the page scrolls sideways');
  return { sections: sections.length, problems };
}

test('the gallery in two themes and at a phone width: every control laid out in its row, its text inside it', async ({ browser, origin }) => {
  for (const [name, opts] of [
    ['literary-dark', { theme: 'literary-dark' }],
    ['paper-light', { theme: 'paper-light' }],
    ['phone', { theme: 'sapphire-night', width: 390, height: 844 }],
  ]) {
    const { page, context } = await open(browser, origin, '/#/dev/ui', opts);
    await page.evaluate(() => document.fonts.ready);
    const layout = await page.evaluate(galleryLayout);
    assert.ok(layout.sections >= 12, `${name}: ${layout.sections} sections`);
    assert.deepEqual(layout.problems, [], name);
    await context.close();
  }
  // A kit modal at a phone width opens as a sheet across the window, at least 70vh high.
  const { page, context } = await open(browser, origin, '/#/dev/ui/overlays', { width: 600, height: 800 });
  // The sheet slides in; wait for that (and every other animation that ends, not the looping ones).
  await page.evaluate(() => Promise.all(document.getAnimations().filter((a) => a.effect?.getComputedTiming().iterations !== Infinity).map((a) => a.finished)));
  const box = await page.$eval('.qs-modal', (el) => el.getBoundingClientRect().toJSON());
  assert.ok(box.height >= 560 && Math.round(box.bottom) === 800, JSON.stringify(box));
  assert.deepEqual([Math.round(box.left), Math.round(box.width)], [0, 600], JSON.stringify(box));
  await context.close();
});

/** The app itself, past the wizard, with these settings. */
async function openApp(browser, origin, settings) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  await context.addInitScript((s) => {
    if (!sessionStorage.getItem('qs-test:seeded')) localStorage.setItem('quillstead:app-settings', JSON.stringify({ onboardingComplete: true, ...s }));
    sessionStorage.setItem('qs-test:seeded', '1');
  }, settings);
  const page = await context.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  await page.goto(origin + '/');
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 20000 });
  return { page, context, requests };
}

/** Contrast of the theme's text colours on its background, read from the computed colours. */
function textContrasts() {
  const rgb = (variable) => {
    const probe = document.createElement('span');
    probe.style.color = `var(${variable})`;
    document.body.appendChild(probe);
    const [r, g, b] = getComputedStyle(probe).color.match(/[\d.]+/g).map(Number);
    probe.remove();
    return { r, g, b };
  };
  const lum = ({ r, g, b }) => [r, g, b].map((c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4)).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
  const ratio = (a, b) => {
    const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
  };
  const bg = rgb('--qs-bg');
  return Object.fromEntries(['--qs-text', '--qs-text-alt', '--qs-muted', '--qs-gold', '--qs-gold2'].map((v) => [v, ratio(rgb(v), bg)]));
}

test('high contrast raises every built-in theme\'s text to 7:1 on its background', async ({ browser, origin }) => {
  for (const theme of ['literary-dark', 'noir-ink', 'paper-light', 'sapphire-night', 'sage-dusk', 'ember-rust']) {
    const plain = await openApp(browser, origin, { theme });
    const before = await plain.page.evaluate(textContrasts);
    await plain.context.close();
    const { page, context } = await openApp(browser, origin, { theme, highContrast: true });
    assert.equal(await page.evaluate(() => document.documentElement.dataset.highContrast), 'true');
    const after = await page.evaluate(textContrasts);
    for (const [name, value] of Object.entries(after)) {
      assert.ok(value >= 7, `${theme} ${name}: ${value.toFixed(2)}:1 (was ${before[name].toFixed(2)}:1)`);
      assert.ok(value >= before[name] - 0.01, `${theme} ${name} lost contrast`);
    }
    await context.close();
  }
});

test('the dyslexia-friendly setting sets the manuscript in the bundled OpenDyslexic at 1.7 line height', async ({ browser, origin }) => {
  const editorText = async (page) => {
    await page.keyboard.press('Alt+2');
    const prose = page.locator('#editor .novel-editor');
    await prose.waitFor();
    return prose.evaluate(async (el) => {
      await document.fonts.ready;
      const style = getComputedStyle(el);
      return { family: style.fontFamily, lineHeight: parseFloat(style.lineHeight) / parseFloat(style.fontSize), loaded: document.fonts.check(`16px "OpenDyslexic"`) && [...document.fonts].some((f) => f.family.replace(/["']/g, '') === 'OpenDyslexic' && f.status === 'loaded') };
    });
  };
  const plain = await openApp(browser, origin, {});
  const before = await editorText(plain.page);
  assert.doesNotMatch(before.family, /OpenDyslexic/);
  await plain.context.close();

  const { page, context, requests } = await openApp(browser, origin, { dyslexiaFont: true });
  assert.equal(await page.evaluate(() => document.documentElement.dataset.dyslexiaFont), 'true');
  const after = await editorText(page);
  assert.match(after.family, /^"?OpenDyslexic"?,/);
  assert.ok(Math.abs(after.lineHeight - 1.7) < 0.01, `line height ${after.lineHeight}`);
  assert.ok(after.loaded, 'the face is loaded');
  assert.ok(requests.some((u) => u.startsWith(`${origin}/fonts/qs-font-opendyslexic-latin-400`)), requests.filter((u) => u.includes('font')).join());
  await context.close();
});

// Each test opens its own contexts (sizes, themes, settings differ).
await runSuite(
  tests.map(({ name, fn }) => ({ name, fn: ({ browser, url }) => fn({ browser, origin: url.replace(/\/$/, '') }) })),
  { root: distDir, policy: POLICY },
);
