// The real program under Xvfb from a fresh profile: the frame reaches
// `ready` and is drawn (its parts in their places, their text shown), and
// closing the main window goes through the page's flush before the window
// is destroyed.
//   node --experimental-websocket tests/desktop/frame.test.mjs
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
  withProgram as withProgramIn,
} from './harness.mjs';
import { probeExpression, topBarLayout, wordmarkLayout } from '../../web/tests/e2e/layoutProbes.mjs';

await inDesktopSession();

const display = await startDisplay();
const dataHome = freshDataHome();

async function waitFor(page, expression, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(expression).catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${expression}`);
    await sleep(100);
  }
}

const READY = "document.querySelector('main#main-content')?.dataset.bootstrap === 'ready'";

const withProgram = (fn) => withProgramIn({ display: display.display, dataHome }, fn);

try {
  await runTests([
    [
      'a fresh profile reaches ready with the tutorial project, and the frame is drawn',
      () =>
        withProgram(async (page, program) => {
          await waitFor(page, READY);
          assertEqual(await page.evaluate("performance.getEntriesByName('qs:ready').length"), 1);
          await waitFor(page, "document.querySelector('.qs-wizard') !== null");
          await page.evaluate("[...document.querySelectorAll('.qs-wizard button')].find((b) => b.textContent === 'Continue').click()");
          await sleep(100);
          await page.evaluate("[...document.querySelectorAll('.qs-wizard button')].find((b) => b.textContent === 'Skip for now').click()");
          await waitFor(page, "document.querySelector('.qs-wizard') === null");
          assertEqual(await page.evaluate("document.querySelector('.topbar-project-chip')?.textContent"), 'Welcome to Quillstead — Tutorial');
          assertEqual(await page.evaluate("document.querySelector('section.screen.is-active')?.id"), 'dashboard');
          await waitFor(page, "document.querySelector('#dashboard .qs-dash-greeting') !== null");

          // Drawn: the bar across the top with its parts apart, the wordmark at its size, every tab's name shown.
          const bar = await page.evaluate(probeExpression(topBarLayout));
          assertEqual([bar.overlaps, bar.outside, bar.cut], [[], [], []], `the top bar's items (${bar.names?.join(', ')}):`);
          assertEqual(bar.names.slice(0, 2), ['wordmark', 'project'], 'the bar begins with:');
          const mark = await page.evaluate(probeExpression(wordmarkLayout));
          assert(mark.image.loaded && Math.round(mark.image.height) === 28 && mark.fits, `the wordmark: ${JSON.stringify(mark)}`);
          const drawn = await page.evaluate(`(() => {
            const box = (el) => { const r = el.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height }; };
            // Text is shown when its box is on screen, it is not see-through, and it is not the colour of what is behind it.
            const shown = (el) => { const r = el.getBoundingClientRect(); const s = getComputedStyle(el); return r.width > 0 && r.height > 0 && r.bottom > 0 && r.top < innerHeight && s.visibility === 'visible' && Number(s.opacity) > 0 && s.color !== s.backgroundColor; };
            const bar = document.querySelector('header.topbar');
            const tabs = [...bar.querySelectorAll('.nav-tab')].map((t) => ({ label: t.querySelector('.nav-tab__label')?.textContent, shown: shown(t.querySelector('.nav-tab__label')) }));
            const page = document.querySelector('section.screen.is-active');
            const heading = page.querySelector('.qs-dash-greeting h1, .qs-dash-greeting h2');
            return { width: innerWidth, bar: box(bar), page: box(page), tabs, heading: heading && { text: heading.textContent, shown: shown(heading), box: box(heading) } };
          })()`);
          assert(drawn.bar.top <= 0.5 && drawn.bar.width >= drawn.width - 1 && drawn.bar.height >= 40, `the top bar: ${JSON.stringify(drawn.bar)}`);
          assertEqual(
            drawn.tabs.map((t) => [t.label, t.shown]),
            // The Windows menu sits at the bar's end, before the settings tab, inside the desktop program.
            ['Dashboard', 'Editor', 'Codex', 'Planning', 'Canvas', 'Analytics', 'Comments', 'Windows', 'Settings'].map((label) => [label, true]),
            'the tabs:',
          );
          assert(drawn.page.top >= drawn.bar.bottom - 0.5 && drawn.page.height > 200, `the page under the bar: ${JSON.stringify(drawn.page)}`);
          assert(drawn.heading?.shown && drawn.heading.text.startsWith('Welcome, '), `the dashboard's greeting: ${JSON.stringify(drawn.heading)}`);
          // The console line of `ready` reaches the program's log once the web view forwards console messages.
          assert(/App bootstrap complete/.test(program.log), `no ready line in the program log:\n${program.log.slice(-2000)}`);
        }),
    ],
    [
      'closing the main window is held by the page, which flushes and destroys it itself',
      async () => {
        const program = await startProgram({ display: display.display, dataHome });
        try {
          const page = await connectPage(program.port);
          await waitFor(page, READY);
          // The event reaches the page only while the close is held; note it where the next run can read it.
          await page.evaluate(`(() => {
            localStorage.removeItem('qs:test:close-held');
            window.__QUILLSTEAD__.listen('window:close-requested', () => localStorage.setItem('qs:test:close-held', 'yes'));
            return true;
          })()`);
          // The page that answers is gone with its window, so the answer is not awaited.
          void page.evaluate("window.__QUILLSTEAD__.service('window', 'close').then(() => 'asked')").catch(() => null);
          const exit = await Promise.race([program.exit, sleep(8000).then(() => null)]);
          assert(exit !== null, `the program did not exit after the close request:\n${program.log.slice(-2000)}`);
          // A held window is destroyed only by the page or by the 3 s watchdog.
          assert(!/3s elapsed, forcing window\.destroy/.test(program.log), 'the watchdog destroyed the window instead of the page');
          page.close();
        } finally {
          await program.stop();
        }
        await withProgram(async (page) => {
          await waitFor(page, READY);
          assertEqual(await page.evaluate("localStorage.getItem('qs:test:close-held')"), 'yes', 'the close was not held for the page:');
        });
      },
    ],
    [
      'a box that scrolls is painted with the page, not kept as a layer of its whole scrolled height',
      () =>
        withProgram(async (page) => {
          await waitFor(page, READY);
          await page.evaluate(`(() => {
            const box = document.createElement('div');
            box.id = 'qs-test-scroller';
            box.style.cssText = 'position:absolute;top:0;left:0;width:300px;height:200px;overflow:auto';
            box.innerHTML = '<div style="height:20000px">text</div>';
            document.body.append(box);
            return true;
          })()`);
          await page.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))');
          const inspect = async (method, params) => {
            const reply = await page.send(method, params);
            if (reply.error) throw new Error(`${method}: ${JSON.stringify(reply.error)}`);
            return reply.result;
          };
          const { root } = await inspect('DOM.getDocument');
          await inspect('LayerTree.enable');
          const { layers } = await inspect('LayerTree.layersForNode', { nodeId: root.nodeId });
          const scrolled = [];
          for (const layer of layers) {
            const { compositingReasons } = await inspect('LayerTree.reasonsForCompositingLayer', { layerId: layer.layerId });
            if (compositingReasons.overflowScrollingTouch) scrolled.push(`${layer.bounds.width}×${layer.bounds.height}, ${layer.memory} bytes`);
          }
          assertEqual(scrolled, [], 'layers of scrolled boxes:');
        }),
    ],
  ]);
} finally {
  display.stop();
  removeDir(dataHome);
}
