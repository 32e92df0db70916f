// The frame's geometry in the real program (WebKitGTK under Xvfb), with the
// browser suite's probes: in every built-in theme at a desktop size, a short
// window in phone mode and a phone size, the recovery dialog keeps its
// content inside its padding, the wordmark fits its box, every page opens by
// pointer, and drop-down lists read at 4.5:1 or more as this engine draws
// them. At the desktop size no two items of the top bar overlap; phone-sized
// windows show the phone shell, whose bottom bar keeps its tabs apart and
// moves between the pages.
//   node --experimental-websocket tests/desktop/layout.test.mjs
import { execFile } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { promisify } from 'node:util';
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
  storedDomainExpression,
} from './harness.mjs';
import {
  dialogLayout,
  dropDownColours,
  hittable,
  PHONE_MORE_PAGES,
  phoneBarLayout,
  phoneSized,
  probeExpression,
  SIZES,
  THEMES,
  topBarLayout,
  wordmarkLayout,
} from '../../web/tests/e2e/layoutProbes.mjs';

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
const xdotool = (...args) => promisify(execFile)('xdotool', args, { env: { ...process.env, DISPLAY: display.display } });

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
  if (!(await probe(page, hittable, selector))) {
    const found = await page.evaluate(`(() => {
      const el = document.querySelector(${JSON.stringify(selector)});
      if (!el) return 'it is not there';
      const r = el.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      const name = (e) => e ? e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') + (e.className && typeof e.className === 'string' ? '.' + e.className.trim().split(/\\s+/).join('.') : '') : 'nothing';
      return 'its box ' + [r.left, r.top, r.width, r.height].map(Math.round).join(',') + ' shows ' + name(hit) + ' in ' + name(hit?.parentElement);
    })()`);
    throw new Error(`${selector} cannot be reached by the pointer: ${found}`);
  }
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

const SCREEN = '[data-testid="mobile-screen"]';

/** Opens a screen of the phone shell by pointer: its tab, or its card on the More screen; back first where the screen hides the bar. */
async function openOnPhone(page, id) {
  await waitFor(page, "document.querySelector('[data-testid=mobile-appshell]') !== null", 'the phone shell');
  await settled(page);
  if (await page.evaluate("document.querySelector('[data-testid=mobile-bottomnav]').classList.contains('is-hidden')")) {
    await pointAndClick(page, `${SCREEN} button[aria-label="Back"]`);
    await waitFor(page, `document.querySelector('${SCREEN}')?.dataset.screen === 'dashboard'`, 'back on the dashboard');
    await settled(page);
  }
  if (PHONE_MORE_PAGES.includes(id)) {
    await pointAndClick(page, '[data-testid="mobile-tab-more"]');
    await waitFor(page, `document.querySelector('${SCREEN} [data-testid="mobile-more-${id}"]') !== null`, `the ${id} card`);
    await settled(page);
    await pointAndClick(page, `[data-testid="mobile-more-${id}"]`);
  } else {
    await pointAndClick(page, `[data-testid="mobile-tab-${id}"]`);
  }
  await waitFor(page, `document.querySelector('${SCREEN}')?.dataset.screen === ${JSON.stringify(id)}`, `${id} shown`);
}

/** The phone shell in place of the frame's top bar, its bottom bar's tabs apart, inside the window and labelled in full. */
async function expectPhoneBarApart(page, where) {
  await settled(page);
  assert(!(await page.evaluate("document.querySelector('header.topbar') !== null")), `${where}: the desktop top bar is shown`);
  const bar = await probe(page, phoneBarLayout);
  assert(bar.present, `${where}: no bottom bar`);
  assertEqual(bar.names.length, 6, `${where}: the bottom bar's tabs (${bar.names.join(', ')}):`);
  assertEqual(bar.overlaps, [], `${where}: overlapping tabs:`);
  assertEqual(bar.outside, [], `${where}: tabs outside the window:`);
  assertEqual(bar.cut, [], `${where}: labels running past their tab:`);
}

/** Resizes the program's main window, and waits for the page to be laid out at that size. */
async function resizeWindow(page, program, [width, height]) {
  const { stdout } = await xdotool('search', '--onlyvisible', '--pid', String(program.child.pid));
  const ids = stdout.trim().split('\n').filter(Boolean);
  assert(ids.length > 0, 'no window of the program found');
  for (const id of ids) await xdotool('windowsize', id, String(width), String(height));
  await waitFor(page, `window.innerWidth === ${width} && window.innerHeight === ${height}`, `the window at ${width}×${height}`);
  await settled(page);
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
    `at ${size.join(' × ')}, in every built-in theme: the recovery dialog, the top bar (the phone shell's bottom bar on phone-sized windows), the wordmark, every page by pointer and the drop-down lists`,
    async () => {
      const phone = phoneSized(size);
      const open = phone ? openOnPhone : openByPointer;
      const expectBar = phone ? expectPhoneBarApart : expectBarApart;
      const dataHome = profileAt(size);
      try {
        // The first start seeds the tutorial and stores it as it ends.
        let program = await startProgram({ display: display.display, dataHome });
        let page = await connectPage(program.port);
        try {
          await waitFor(page, READY, 'the first start');
          assertEqual(await page.evaluate('[window.innerWidth, window.innerHeight]'), size, 'the window size:');
          // Stored once the editor behind the dashboard has written the open scene's document too;
          // the phone shell mounts no editor behind its dashboard.
          const sceneDocument = phone ? 'true' : "Object.keys(localStorage).some((k) => /^quillstead:crdt:.*:scene:[^#]+$/.test(k))";
          // The scenes stored, whatever their layout (a key per scene).
          await waitFor(page, `(${storedDomainExpression('scenes')} ?? []).length > 0 && ${sceneDocument}`, 'the tutorial stored');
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
          // The phone shell shows no top bar, so no wordmark image.
          if (!phone) assert(mark.image?.loaded && Math.abs(mark.image.height - 28) < 0.5, `the wordmark as drawn: ${JSON.stringify(mark.image)}`);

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
            // Below 768 px the kit's dialogs are sheets across the whole window.
            if (size[0] < 768) assertEqual(Math.round((await probe(page, dialogLayout, { selector: '.qs-modal.crash-recovery', inset: 16 })).width), size[0], `${where}: the sheet's width:`);
            // Leaves the journal for the next start: the dialog comes back in the next theme.
            await page.evaluate("document.querySelector('.qs-modal.crash-recovery').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })), true");
            await waitFor(page, "document.querySelector('.qs-modal.crash-recovery') === null", `${where}: the dialog closed`);

            for (const id of PAGES) {
              await open(page, id);
              // The phone editor and canvas take the whole window, without the bar.
              if (!(phone && ['editor', 'canvas'].includes(id))) await expectBar(page, `${where} on ${id}`);
            }
            // The editor's structure panel with its lists is shown beside the text on desktop widths.
            await open(page, 'editor');
            if (size[0] >= 960) await waitFor(page, "document.querySelectorAll('#editor select').length >= 3", `${where}: the editor's lists`);
            const lists = await probe(page, dropDownColours);
            const scheme = theme === 'paper-light' ? 'light' : 'dark';
            for (const list of lists) {
              assertEqual([list.appearance, list.colorScheme], ['none', scheme], `${where} ${list.label}: drawn by the engine, or in the wrong scheme:`);
              assert(list.contrast >= 4.5, `${where} ${list.label}: ${list.color} on ${list.background} is ${list.contrast.toFixed(2)}:1`);
            }
          }

          // Without a project the tabs that need one carry their hint: the bar still keeps its items apart.
          // The phone shell has no way to delete a project: that is done at the desktop size.
          if (phone) await resizeWindow(page, program, SIZES[0]);
          await openByPointer(page, 'dashboard');
          await page.evaluate(`(() => { document.querySelector('#dashboard .qs-library-card button[aria-label^="Project menu for"]').click(); return true; })()`);
          await waitFor(page, "[...document.querySelectorAll('#dashboard [role=menuitem]')].some((b) => b.textContent === '🗑 Delete')", 'the project menu');
          await page.evaluate("([...document.querySelectorAll('#dashboard [role=menuitem]')].find((b) => b.textContent === '🗑 Delete').click(), true)");
          await waitFor(page, "document.querySelector('.confirm-modal') !== null", 'the delete confirmation');
          await page.evaluate("([...document.querySelectorAll('.confirm-modal button')].find((b) => b.textContent.trim() === 'Delete').click(), true)");
          await waitFor(page, "document.querySelector('#dashboard .qs-library-card') === null", 'the project deleted');
          if (phone) await resizeWindow(page, program, size);
          await expectBar(page, `${size.join('×')} without a project`);
          for (const id of ['settings', 'dashboard']) await open(page, id);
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
