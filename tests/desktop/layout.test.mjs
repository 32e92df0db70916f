// The frame's geometry in the real program (WebKitGTK under Xvfb), with the
// browser suite's probes: in every built-in theme at a desktop size, a short
// window in phone mode and a phone size, the recovery dialog keeps its
// content inside its padding, no two items of the top bar overlap, the
// wordmark fits its box, every page opens by pointer, and drop-down lists
// read at 4.5:1 or more as this engine draws them.
//   node --experimental-websocket tests/desktop/layout.test.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  assert,
  assertEqual,
  connectPage,
  freshDataHome,
  inDesktopSession,
  removeDir,
  runTests,
  sleep,
  startDisplay,
  startProgram,
} from './harness.mjs';
import { dialogLayout, dropDownColours, hittable, probeExpression, SIZES, THEMES, topBarLayout, wordmarkLayout } from '../../web/tests/e2e/layoutProbes.mjs';

await inDesktopSession();

const display = await startDisplay();
const PAGES = ['dashboard', 'editor', 'codex', 'planning', 'canvas', 'analytics', 'comments', 'settings'];
const READY = "document.querySelector('main#main-content')?.dataset.bootstrap === 'ready'";
const JOURNAL = { startedAt: '2025-03-01T10:00:00.000Z', domains: ['scenes', 'chapters'], status: 'failed', error: 'QuotaExceededError: the quota has been exceeded while writing scenes' };

async function waitFor(page, expression, what = expression, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(expression).catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const probe = (page, fn, arg) => page.evaluate(probeExpression(fn, arg));

/** A profile of its own whose main window opens at this size, past the first-run wizard. */
function profileAt([width, height]) {
  const dataHome = freshDataHome();
  const appDir = join(dataHome, 'com.quillstead.app');
  mkdirSync(appDir, { recursive: true });
  writeFileSync(join(appDir, '.window-state.json'), JSON.stringify({ main: { width, height, maximized: false } }));
  writeFileSync(join(appDir, 'app-settings.json'), JSON.stringify({ theme: THEMES[0], onboardingComplete: true }));
  return dataHome;
}

/** Chooses the theme in the settings file and its mirror, and starts the page again. */
async function switchTheme(page, theme) {
  await page.evaluate(`(async () => {
    const settings = JSON.parse(await window.__QUILLSTEAD__.service('fs', 'read_text_file', { path: 'app-settings.json' }));
    settings.theme = ${JSON.stringify(theme)};
    const text = JSON.stringify(settings);
    await window.__QUILLSTEAD__.service('fs', 'write_text_file', { path: 'app-settings.json', contents: text });
    localStorage.setItem('quillstead:app-settings', text);
    return true;
  })()`);
  // The page that answers is gone with the reload: ask for it after answering, and know the new page by the missing mark.
  await page.evaluate('(window.__qsBeforeReload = true, setTimeout(() => location.reload(), 50), true)');
  await waitFor(page, `!window.__qsBeforeReload && ${READY} && document.documentElement.dataset.theme === ${JSON.stringify(theme)}`, `${theme} applied`);
}

/** Waits two frames and for every animation that ends (a sheet sliding in). */
const settled = (page) =>
  page.evaluate(`(async () => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    await Promise.all(document.getAnimations().filter((a) => a.effect?.getComputedTiming().iterations !== Infinity).map((a) => a.finished.catch(() => null)));
    return true;
  })()`);

/** Clicks what the selector names, after checking that a pointer at its centre would reach it. */
async function pointAndClick(page, selector) {
  assert(await probe(page, hittable, selector), `${selector} cannot be reached by the pointer`);
  await page.evaluate(`document.querySelector(${JSON.stringify(selector)}).click(), true`);
}

async function openByPointer(page, id) {
  const tab = `header.topbar .nav-tab[data-page="${id}"]`;
  if (await probe(page, hittable, tab)) {
    await pointAndClick(page, tab);
  } else {
    await pointAndClick(page, 'header.topbar .topbar-more__trigger');
    await waitFor(page, `document.querySelector('.topbar-more__menu') !== null`, 'the page menu');
    await pointAndClick(page, `.topbar-more__menu [data-page="${id}"]`);
  }
  await waitFor(page, `document.querySelector('section.screen.is-active')?.id === ${JSON.stringify(id)}`, `${id} shown`);
}

async function expectBarApart(page, where) {
  await settled(page);
  const bar = await probe(page, topBarLayout);
  assert(bar.present, `${where}: no top bar`);
  assertEqual(bar.overlaps, [], `${where}: overlapping items in ${bar.names.join(', ')}:`);
  assertEqual(bar.outside, [], `${where}: items outside the window:`);
  assertEqual(bar.cut, [], `${where}: items cut inside their own box:`);
  assert(bar.names.includes('wordmark'), `${where}: no wordmark in ${bar.names.join(', ')}`);
}

async function expectDialogInside(page, where) {
  await settled(page);
  const layout = await probe(page, dialogLayout, { selector: '.qs-modal.crash-recovery', inset: 16 });
  assert(layout.present, `${where}: no recovery dialog`);
  assertEqual(layout.problems, [], `${where}:`);
}

const click = (page, text) =>
  page.evaluate(`(() => { const b = [...document.querySelectorAll('.crash-recovery button')].find((e) => e.textContent.trim() === ${JSON.stringify(text)}); b.click(); return true; })()`);

/**
 * One program per window size: a first start seeds the tutorial project; an
 * interrupted save is then left in storage and the program killed, so the
 * next start offers the recovery dialog, in every theme in turn.
 */
function sizeTest(size) {
  return [
    `at ${size.join(' × ')}, in every built-in theme: the recovery dialog, the top bar, the wordmark, every page by pointer and the drop-down lists`,
    async () => {
      const dataHome = profileAt(size);
      try {
        // The first start seeds the tutorial and stores it as it ends.
        let program = await startProgram({ display: display.display, dataHome });
        let page = await connectPage(program.port);
        try {
          await waitFor(page, READY, 'the first start');
          assertEqual(await page.evaluate('[window.innerWidth, window.innerHeight]'), size, 'the window size:');
          // Stored once the editor behind the dashboard has written the open scene's document too.
          await waitFor(page, "localStorage.getItem('quillstead:db:scenes') !== null && Object.keys(localStorage).some((k) => /^quillstead:crdt:.*:scene:[^#]+$/.test(k))", 'the tutorial stored');
        } finally {
          page.close();
          await program.stop();
        }
        // A start with nothing to write, killed with an interrupted save in storage.
        program = await startProgram({ display: display.display, dataHome });
        page = await connectPage(program.port);
        try {
          await waitFor(page, READY, 'the second start');
          // A write the start still had to do would end in a clean flush, which removes the journal:
          // plant it until it stays past the 2000 ms write delay.
          const plant = `(localStorage.setItem('quillstead:persistence:journal', ${JSON.stringify(JSON.stringify(JOURNAL))}), true)`;
          const kept = "localStorage.getItem('quillstead:persistence:journal') !== null";
          for (let attempt = 0; ; attempt++) {
            await page.evaluate(plant);
            await sleep(2500);
            if (await page.evaluate(kept)) break;
            assert(attempt < 4, 'the journal never stayed');
          }
        } finally {
          page.close();
        }
        program.child.kill('SIGKILL');
        await program.exit;

        program = await startProgram({ display: display.display, dataHome });
        page = await connectPage(program.port);
        try {
          await waitFor(page, READY, "the start after the crash");
          const mark = await probe(page, wordmarkLayout);
          assertEqual(mark.textElements, 0, 'lettering left as text inside the wordmark image:');
          assert(mark.fits, `the wordmark's drawing ${JSON.stringify(mark.drawing)} leaves its box ${mark.viewBox}`);
          assert(mark.image.loaded && Math.abs(mark.image.height - 28) < 0.5, `the wordmark as drawn: ${JSON.stringify(mark.image)}`);

          for (const theme of THEMES) {
            const where = `${theme} at ${size.join('×')}`;
            if (theme !== THEMES[0]) await switchTheme(page, theme);
            await waitFor(page, "document.querySelector('.qs-modal.crash-recovery') !== null", `${where}: the recovery dialog`);
            await expectDialogInside(page, `${where}, first view`);
            await click(page, 'View details');
            await expectDialogInside(page, `${where}, details`);
            await click(page, 'Back');
            await click(page, 'Discard');
            await expectDialogInside(page, `${where}, confirmation`);
            await click(page, 'Cancel');
            // Leaves the journal for the next start: the dialog comes back in the next theme.
            await page.evaluate("document.querySelector('.qs-modal.crash-recovery').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })), true");
            await waitFor(page, "document.querySelector('.qs-modal.crash-recovery') === null", `${where}: the dialog closed`);

            for (const id of PAGES) {
              await openByPointer(page, id);
              await expectBarApart(page, `${where} on ${id}`);
            }
            // The editor's structure panel with its lists is shown beside the text on desktop widths.
            await openByPointer(page, 'editor');
            if (size[0] >= 960) await waitFor(page, "document.querySelectorAll('#editor select').length >= 3", `${where}: the editor's lists`);
            const lists = await probe(page, dropDownColours);
            const scheme = theme === 'paper-light' ? 'light' : 'dark';
            for (const list of lists) {
              assertEqual([list.appearance, list.colorScheme], ['none', scheme], `${where} ${list.label}: drawn by the engine, or in the wrong scheme:`);
              assert(list.contrast >= 4.5, `${where} ${list.label}: ${list.color} on ${list.background} is ${list.contrast.toFixed(2)}:1`);
            }
          }

          // Without a project the tabs that need one carry their hint: the bar still keeps its items apart.
          await openByPointer(page, 'dashboard');
          await page.evaluate(`(() => { document.querySelector('#dashboard .qs-library-card button[aria-label^="Project menu for"]').click(); return true; })()`);
          await waitFor(page, "[...document.querySelectorAll('#dashboard [role=menuitem]')].some((b) => b.textContent === '🗑 Delete')", 'the project menu');
          await page.evaluate("([...document.querySelectorAll('#dashboard [role=menuitem]')].find((b) => b.textContent === '🗑 Delete').click(), true)");
          await waitFor(page, "document.querySelector('.confirm-modal') !== null", 'the delete confirmation');
          await page.evaluate("([...document.querySelectorAll('.confirm-modal button')].find((b) => b.textContent.trim() === 'Delete').click(), true)");
          await waitFor(page, "document.querySelector('#dashboard .qs-library-card') === null", 'the project deleted');
          await expectBarApart(page, `${size.join('×')} without a project`);
          for (const id of ['settings', 'dashboard']) await openByPointer(page, id);
        } finally {
          page.close();
          await program.stop();
        }
      } finally {
        removeDir(dataHome);
      }
    },
  ];
}

try {
  await runTests(SIZES.map(sizeTest));
} finally {
  display.stop();
}
