// The frame's geometry in every built-in theme at the window sizes a writer
// tries (a desktop, a short window in phone mode, a phone), against the
// production build in Debian's chromium: the recovery dialog keeps its
// content inside its padding, no two items of the top bar overlap, the
// wordmark fits its box, every page opens by pointer, and drop-down lists
// read in every theme. The desktop suite runs the same probes in WebKitGTK.
// Build first: npx vite build. Run: node tests/e2e/run-layout.mjs
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite } from './harness-server.mjs';
import { dialogLayout, dropDownColours, PHONE_MORE_PAGES, phoneSized, SIZES, THEMES, topBarLayout, wordmarkLayout } from './layoutProbes.mjs';

const distDir = join(fileURLToPath(new URL('.', import.meta.url)), '..', '..', '..', 'dist');
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);

const PAGES = ['dashboard', 'editor', 'codex', 'planning', 'canvas', 'analytics', 'comments', 'settings'];
const JOURNAL = { startedAt: '2025-03-01T10:00:00.000Z', domains: ['scenes', 'chapters'], status: 'failed', error: 'QuotaExceededError: the quota has been exceeded while writing scenes' };

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

/** A profile past the first-run wizard, in the theme, with an interrupted save left for the next start. */
async function openInTheme(context, url, theme, { journal = false } = {}) {
  await context.addInitScript(
    ([id, planted]) => {
      if (sessionStorage.getItem('qs-test:seeded')) return;
      sessionStorage.setItem('qs-test:seeded', '1');
      localStorage.setItem('quillstead:app-settings', JSON.stringify({ theme: id, onboardingComplete: true }));
      if (planted) localStorage.setItem('quillstead:persistence:journal', JSON.stringify(planted));
    },
    [theme, journal ? JOURNAL : null],
  );
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 20000 });
  await page.waitForFunction((id) => document.documentElement.dataset.theme === id, theme);
  return page;
}

/**
 * After a resize the frame measures again and may fold its bar, and a
 * dialog may turn into a sheet that slides in: wait two frames, then for
 * every animation that ends to have ended.
 */
async function resize(page, [width, height]) {
  await page.setViewportSize({ width, height });
  await page.evaluate(async () => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const ending = document.getAnimations().filter((a) => a.effect?.getComputedTiming().iterations !== Infinity);
    await Promise.all(ending.map((a) => a.finished.catch(() => null)));
  });
}

async function expectBarApart(page, where) {
  const bar = await page.evaluate(topBarLayout);
  assert.ok(bar.present, `${where}: no top bar`);
  assert.deepEqual(bar.overlaps, [], `${where}: overlapping items in ${bar.names.join(', ')}`);
  assert.deepEqual(bar.outside, [], `${where}: items outside the window`);
  assert.deepEqual(bar.cut, [], `${where}: items cut inside their own box`);
  assert.ok(bar.names.includes('wordmark'), `${where}: the wordmark is not shown (${bar.names.join(', ')})`);
  return bar;
}

/** Opens a page the way a writer with a mouse would: its tab, or the page menu where the tabs are folded. */
async function openByPointer(page, id) {
  const tab = page.locator(`header.topbar .nav-tab[data-page="${id}"]`);
  if (await tab.isVisible()) {
    await tab.click();
  } else {
    await page.locator('header.topbar .topbar-more__trigger').click();
    await page.locator(`.topbar-more__menu [data-page="${id}"]`).click();
  }
  await page.waitForFunction((want) => document.querySelector('section.screen.is-active')?.id === want, id, { timeout: 30000 });
}


/** Opens a screen of the phone shell by pointer: its tab, or its card on the More screen. */
async function openOnPhone(page, id) {
  const bar = page.getByTestId('mobile-bottomnav');
  await page.getByTestId('mobile-appshell').waitFor();
  if (await bar.evaluate((el) => el.classList.contains('is-hidden'))) {
    await page.getByTestId('mobile-screen').getByRole('button', { name: 'Back' }).first().click();
    await page.locator('[data-testid="mobile-screen"][data-screen="dashboard"]').waitFor();
  }
  if (PHONE_MORE_PAGES.includes(id)) {
    await page.getByTestId('mobile-tab-more').click();
    await page.getByTestId(`mobile-more-${id}`).click();
  } else {
    await page.getByTestId(`mobile-tab-${id}`).click();
  }
  await page.locator(`[data-testid="mobile-screen"][data-screen="${id}"]`).waitFor({ timeout: 30000 });
}

async function deleteTheProject(page) {
  await openByPointer(page, 'dashboard');
  const card = page.locator('#dashboard .qs-library-card').first();
  await card.getByRole('button', { name: /^Project menu for / }).click();
  await card.getByRole('menuitem', { name: '🗑 Delete' }).click();
  await page.getByRole('dialog', { name: 'Delete this project? This action is irreversible.' }).getByRole('button', { name: 'Delete' }).click();
  await page.locator('#dashboard .qs-library-card').waitFor({ state: 'detached' });
}

for (const theme of THEMES) {
  test(`${theme}: the recovery dialog keeps its content inside its padding at every size, in each of its views`, async ({ context, url }) => {
    const page = await openInTheme(context, url, theme, { journal: true });
    const dialog = page.getByRole('dialog', { name: 'An earlier save did not finish' });
    await dialog.waitFor();
    for (const size of SIZES) {
      await resize(page, size);
      for (const [view, button] of [['first', null], ['details', 'View details'], ['confirm', null]]) {
        if (button) await dialog.getByRole('button', { name: button }).click();
        if (view === 'confirm') {
          await dialog.getByRole('button', { name: 'Back' }).click();
          await dialog.getByRole('button', { name: 'Discard' }).click();
        }
        const layout = await page.evaluate(dialogLayout, { selector: '.qs-modal.crash-recovery', inset: 16 });
        assert.ok(layout.present, `${size}: no dialog`);
        assert.deepEqual(layout.problems, [], `${theme} ${size.join('×')} ${view} view`);
      }
      await dialog.getByRole('button', { name: 'Cancel' }).click();
      // Below 768 px the kit's dialogs are sheets across the whole window.
      if (size[0] < 768) assert.equal(Math.round((await page.evaluate(dialogLayout, { selector: '.qs-modal.crash-recovery', inset: 16 })).width), size[0]);
    }
  });

  test(`${theme}: the top bar's items keep apart and every page opens by pointer (through the phone shell's bars on phone-sized windows), with a project and without`, async ({ context, url }) => {
    const page = await openInTheme(context, url, theme);
    for (const size of SIZES) {
      await resize(page, size);
      for (const id of PAGES) {
        if (phoneSized(size)) {
          await openOnPhone(page, id);
          continue;
        }
        await openByPointer(page, id);
        await expectBarApart(page, `${theme} ${size.join('×')} on ${id}`);
      }
    }
    await resize(page, SIZES[0]);
    await deleteTheProject(page);
    for (const size of SIZES) {
      await resize(page, size);
      if (phoneSized(size)) {
        for (const id of ['settings', 'dashboard']) await openOnPhone(page, id);
        continue;
      }
      const bar = await expectBarApart(page, `${theme} ${size.join('×')} without a project`);
      if (size[0] >= 960) assert.ok(bar.names.includes('nav:comments'), `the tabs are shown at ${size.join('×')}: ${bar.names.join(', ')}`);
      for (const id of ['settings', 'dashboard']) await openByPointer(page, id);
    }
  });

  test(`${theme}: drop-down lists are drawn from the theme and read at 4.5:1 or more`, async ({ context, url }) => {
    const page = await openInTheme(context, url, theme);
    await openByPointer(page, 'editor');
    await page.locator('#editor .structure-chapter-meta select').first().waitFor();
    const lists = await page.evaluate(dropDownColours);
    assert.ok(lists.length >= 3, `drop-down lists on the editor page: ${lists.length}`);
    const scheme = theme === 'paper-light' ? 'light' : 'dark';
    for (const list of lists) {
      assert.equal(list.appearance, 'none', `${list.label}: drawn by the engine`);
      assert.equal(list.colorScheme, scheme, `${list.label}: its option list's scheme`);
      assert.ok(list.contrast >= 4.5, `${list.label}: ${list.color} on ${list.background} is ${list.contrast.toFixed(2)}:1`);
    }
  });
}

test('the wordmark is drawn inside its box, as outlines, and shown at its own proportions', async ({ context, url }) => {
  const page = await openInTheme(context, url, 'literary-dark');
  const mark = await page.evaluate(wordmarkLayout);
  assert.equal(mark.textElements, 0, 'lettering left as text is set in a system face inside an image');
  assert.ok(mark.fits, `drawing ${JSON.stringify(mark.drawing)} leaves the box ${mark.viewBox}`);
  assert.ok(mark.image.loaded);
  assert.equal(Math.round(mark.image.height), 28);
  assert.ok(Math.abs(mark.image.width - (28 * mark.viewBox[2]) / mark.viewBox[3]) < 1, JSON.stringify(mark.image));
});

await runSuite(tests, { root: distDir, contextOptions: { viewport: { width: 1400, height: 900 } } });
