// Browser tests of the application frame against the production build in
// Debian's chromium (no desktop bridge). Build first: npx vite build
// Run: node tests/e2e/run-frame.mjs
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite } from './harness-server.mjs';

const distDir = join(fileURLToPath(new URL('.', import.meta.url)), '..', '..', '..', 'dist');
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

const TUTORIAL_TITLE = 'Welcome to Quillstead — Tutorial';

async function openApp(context, url, { initScript } = {}) {
  const page = await context.newPage();
  if (initScript) await page.addInitScript(initScript);
  await page.goto(url);
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 15000 });
  return page;
}

/** The first-run wizard covers the frame on a fresh profile; finish it. */
async function skipWizard(page) {
  const wizard = page.getByRole('dialog', { name: 'Welcome to Quillstead' });
  await wizard.waitFor();
  await wizard.getByRole('button', { name: 'Continue' }).click();
  await wizard.getByRole('button', { name: 'Skip for now' }).click();
  await wizard.waitFor({ state: 'detached' });
}

const activeSection = (page) => page.evaluate(() => document.querySelector('section.screen.is-active')?.id ?? null);

/** The page switch renders on React's next tick; wait for it, then report what is active. */
async function expectActive(page, id, message = id) {
  await page.waitForFunction((want) => document.querySelector('section.screen.is-active')?.id === want, id, { timeout: 2000 }).catch(() => {});
  assert.equal(await activeSection(page), id, message);
}

test('a fresh profile reaches ready and shows the tutorial project', async ({ context, url }) => {
  const messages = [];
  const page = await context.newPage();
  page.on('console', (m) => messages.push(m.text()));
  await page.goto(url);
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 15000 });
  assert.ok(messages.some((m) => m.includes('✅ App bootstrap complete')), messages.join('\n'));
  assert.ok(messages.some((m) => /\[startup\] React root rendered in \d+ms/.test(m)), messages.join('\n'));
  assert.equal(await page.evaluate(() => performance.getEntriesByName('qs:ready').length), 1);
  await skipWizard(page);
  assert.equal(await page.locator('.topbar-project-chip').textContent(), TUTORIAL_TITLE);
  assert.equal(await activeSection(page), 'dashboard');
  assert.equal(await page.locator('.bootstrap-loading').count(), 0);
  // The wizard is not offered again once completed.
  await page.reload();
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]');
  await page.waitForTimeout(300);
  assert.equal(await page.getByRole('dialog', { name: 'Welcome to Quillstead' }).count(), 0);
});

test('the pages switch by tab click and by Alt+number, and the mouse back button goes back', async ({ context, url }) => {
  const page = await openApp(context, url);
  await skipWizard(page);
  const nav = page.getByRole('navigation', { name: 'Main navigation' });
  assert.deepEqual(
    await nav.locator('.nav-tab').evaluateAll((tabs) => tabs.map((t) => t.dataset.page)),
    ['dashboard', 'editor', 'codex', 'planning', 'canvas', 'analytics', 'comments'],
  );
  await nav.locator('[data-page="codex"]').click();
  await expectActive(page, 'codex');
  for (const [digit, id] of [['2', 'editor'], ['5', 'canvas'], ['8', 'settings'], ['1', 'dashboard']]) {
    await page.keyboard.press(`Alt+${digit}`);
    await expectActive(page, id, `Alt+${digit}`);
  }
  await page.mouse.move(700, 600);
  await page.evaluate(() => window.dispatchEvent(new MouseEvent('mousedown', { button: 3, bubbles: true, cancelable: true })));
  await expectActive(page, 'settings');
  // The pages with a limit of two mounted places: planning and canvas push codex out; the editor stays.
  await page.keyboard.press('Alt+3');
  await page.keyboard.press('Alt+4');
  await page.keyboard.press('Alt+5');
  await expectActive(page, 'canvas');
  const sections = await page.evaluate(() => [...document.querySelectorAll('section.screen')].map((s) => s.id));
  assert.ok(!sections.includes('codex') && sections.includes('editor') && sections.includes('dashboard'), sections.join());
});

test('below 960 px the tabs fold into the More menu, and a 900 by 450 window is in phone mode with its bottom bar', async ({ browser, url }) => {
  const context = await browser.newContext({ viewport: { width: 900, height: 700 } });
  try {
    const page = await openApp(context, url);
    await skipWizard(page);
    assert.equal(await page.locator('.topnav .nav-tab[data-page="codex"]').count(), 0);
    await page.getByRole('button', { name: 'More' }).click();
    await page.getByRole('menuitem', { name: 'Planning' }).click();
    await expectActive(page, 'planning');
    await page.setViewportSize({ width: 900, height: 450 });
    await page.waitForSelector('main.mobile-shell-active');
    // The phone shell carries the page on, and its bottom bar is the way between pages.
    await page.locator('[data-testid="mobile-screen"][data-screen="planning"]').waitFor();
    assert.equal(await page.locator('header.topbar').count(), 0);
    await page.getByTestId('mobile-tab-more').click();
    await page.getByTestId('mobile-more-settings').click();
    await page.locator('[data-testid="mobile-screen"][data-screen="settings"]').waitFor();
    await page.setViewportSize({ width: 1400, height: 900 });
    await expectActive(page, 'settings');
  } finally {
    await context.close();
  }
});

test('Ctrl+K finds a scene by a word of its text and opens it in the editor', async ({ context, url }) => {
  const page = await openApp(context, url);
  await skipWizard(page);
  await page.keyboard.press('Control+k');
  const dialog = page.getByRole('dialog', { name: 'Global search' });
  await dialog.waitFor();
  assert.equal(await dialog.getByText('Type to search scenes and Codex entries').count(), 1);
  await page.keyboard.type('Marrow');
  await dialog.getByRole('button', { name: 'Text' }).click();
  const group = dialog.locator('[data-group="text"]');
  await group.waitFor({ timeout: 3000 });
  const hit = group.getByRole('option').first();
  assert.equal(await hit.locator('.qs-search__title').textContent(), 'The Last Lamplighter');
  assert.match(await hit.locator('mark').first().textContent(), /^marrow$/i);
  await hit.click();
  await dialog.waitFor({ state: 'detached' });
  await expectActive(page, 'editor');
  await page.locator('#editor .editor-title').waitFor();
  assert.equal(await page.locator('#editor .editor-title').inputValue(), 'The Last Lamplighter');

  // Nothing found, then Escape closes.
  await page.keyboard.press('Control+k');
  await page.keyboard.type('zzqqxx');
  assert.equal(await dialog.getByText('Nothing found').count(), 1);
  await page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'detached' });
});

test('search highlighting works on the text: "&" marks the ampersand, "amp" never marks inside an entity', async ({ context, url }) => {
  const page = await openApp(context, url);
  await skipWizard(page);
  await page.keyboard.press('Control+k');
  const dialog = page.getByRole('dialog', { name: 'Global search' });
  await page.keyboard.type('&');
  const title = dialog.locator('[data-group="scenes"] .qs-search__title').first();
  await title.waitFor();
  assert.equal(await title.textContent(), 'Planning & Analytics');
  assert.equal(await title.locator('mark').textContent(), '&');
  await page.keyboard.press('Control+a');
  await page.keyboard.type('amp');
  await page.waitForTimeout(100);
  const marks = await dialog.locator('mark').allTextContents();
  assert.ok(marks.length > 0 && marks.every((m) => m.toLowerCase() === 'amp'), marks.join());
  assert.equal(await dialog.getByText('Planning & Analytics').count(), 0);
  assert.ok(!(await dialog.innerHTML()).includes('&amp;amp;'));
});

test('a journal left "failed" opens the recovery dialog, whose Keep writes and removes it', async ({ context, url }) => {
  const seed = await openApp(context, url);
  await skipWizard(seed);
  await seed.close();
  // The journal is left behind as a crash would leave it: written before the
  // next start's scripts run, after the last page's own clean flush on close.
  await context.addInitScript(() => {
    if (sessionStorage.getItem('qs-test:journal-planted')) return;
    sessionStorage.setItem('qs-test:journal-planted', '1');
    localStorage.setItem(
      'quillstead:persistence:journal',
      JSON.stringify({ startedAt: '2025-03-01T10:00:00.000Z', domains: ['scenes', 'chapters'], status: 'failed', error: 'QuotaExceededError' }),
    );
  });
  const page = await context.newPage();
  await page.goto(url);
  const dialog = page.getByRole('dialog', { name: 'An earlier save did not finish' });
  await dialog.waitFor();
  assert.equal(await dialog.getByText('Your data has been preserved.').count(), 0);
  await dialog.getByRole('button', { name: 'View details' }).click();
  assert.equal(await dialog.locator('.crash-recovery__domains').textContent(), 'scenes, chapters');
  assert.equal(await dialog.locator('.crash-recovery__error').textContent(), 'QuotaExceededError');
  await dialog.getByRole('button', { name: 'Keep' }).click();
  await dialog.waitFor({ state: 'detached' });
  assert.equal(await page.evaluate(() => localStorage.getItem('quillstead:persistence:journal')), null);

  // A "pending" journal opens no dialog.
  await page.evaluate(() =>
    localStorage.setItem('quillstead:persistence:journal', JSON.stringify({ startedAt: '2025-03-01T10:00:00.000Z', domains: ['scenes'], status: 'pending' })),
  );
  await page.reload();
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]');
  await page.waitForTimeout(300);
  assert.equal(await page.getByRole('dialog', { name: 'An earlier save did not finish' }).count(), 0);
});

test('toasts stack at four: five new chapters show the newest four, and each leaves 4000 ms after it came', async ({ context, url }) => {
  // The page's clock is a test clock, held still between the presses: each
  // toast's arrival and departure is noted on it, so its stay is exact.
  await context.clock.install();
  const page = await openApp(context, url, {
    initScript: () => {
      window.__qsToasts = [];
      new MutationObserver((records) => {
        const now = performance.now();
        for (const record of records) {
          for (const node of record.addedNodes) {
            if (node.classList?.contains('toast')) window.__qsToasts.push({ node, text: node.textContent, shown: now, gone: null });
          }
          for (const node of record.removedNodes) {
            const entry = window.__qsToasts.find((t) => t.node === node);
            if (entry) entry.gone = now;
          }
        }
      }).observe(document, { childList: true, subtree: true });
    },
  });
  await skipWizard(page);
  await page.keyboard.press('Alt+2');
  const addChapter = page.getByRole('button', { name: '+ Add chapter' });
  await addChapter.waitFor();
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
  const chapterToasts = () => page.evaluate(() => window.__qsToasts.filter((t) => t.text.startsWith('Chapter created')).map(({ text, shown, gone }) => ({ text, shown, gone })));
  const shownNow = () => page.locator('.toast-host .toast').allTextContents();

  for (let press = 1; press <= 5; press++) {
    if (press > 1) await page.clock.runFor(500);
    await addChapter.click();
    await page.waitForFunction((want) => window.__qsToasts.filter((t) => t.text.startsWith('Chapter created')).length === want, press, { polling: 50 });
  }
  const made = await chapterToasts();
  assert.equal(new Set(made.map((t) => t.text)).size, 5, `five toasts told apart by their chapters: ${JSON.stringify(made)}`);
  assert.deepEqual(await shownNow(), made.slice(1).map((t) => t.text), 'the newest four stay, oldest first');
  // The first left when the fifth came, long before its time was up.
  assert.equal(made[0].gone, made[4].shown);

  // The close button takes one away at once, with no time gone by.
  await page.locator('.toast-host .toast').first().getByRole('button', { name: 'Close notification' }).click();
  assert.deepEqual(await shownNow(), made.slice(2).map((t) => t.text));
  assert.equal((await chapterToasts())[1].gone, made[4].shown);

  // The others leave by themselves, in turn, each 4000 ms after it came.
  for (const [index, left] of [[2, 2], [3, 1], [4, 0]]) {
    await page.clock.runFor(made[index].shown + 4000 - (await page.evaluate(() => performance.now())) - 1);
    assert.equal((await shownNow()).length, left + 1, `toast ${index + 1} still there 1 ms before its time`);
    // The store's timer and the render it causes run within the clock's step.
    await page.clock.runFor(1);
    assert.equal((await shownNow()).length, left, `toast ${index + 1} gone at its time`);
  }
  const lives = (await chapterToasts()).slice(2).map((t) => t.gone - t.shown);
  assert.deepEqual(lives, [4000, 4000, 4000]);
});

await runSuite(tests, { root: distDir, contextOptions: { viewport: { width: 1400, height: 900 } } });
