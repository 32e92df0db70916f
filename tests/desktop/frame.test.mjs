// The real program under Xvfb from a fresh profile: the frame reaches
// `ready`, a screenshot of it is kept for a look, and closing the main
// window goes through the page's flush before the window is destroyed.
//   node --experimental-websocket tests/desktop/frame.test.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import {
  assert,
  assertEqual,
  connectPage,
  freshDataHome,
  inDesktopSession,
  removeDir,
  repoRoot,
  runTests,
  sleep,
  startDisplay,
  startProgram,
  withProgram as withProgramIn,
} from './harness.mjs';

await inDesktopSession();

const display = await startDisplay();
const dataHome = freshDataHome();
const screenshotPath = join(repoRoot, 'tests', 'desktop', 'out', 'frame.png');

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
          await sleep(500);
          const width = await page.evaluate('window.innerWidth');
          const height = await page.evaluate('window.innerHeight');
          const shot = await page.send('Page.snapshotRect', { x: 0, y: 0, width, height, coordinateSystem: 'Viewport' });
          const dataUrl = shot?.result?.dataURL;
          assert(typeof dataUrl === 'string' && dataUrl.startsWith('data:image/png;base64,'), `no snapshot: ${JSON.stringify(shot).slice(0, 300)}`);
          mkdirSync(dirname(screenshotPath), { recursive: true });
          writeFileSync(screenshotPath, Buffer.from(dataUrl.slice('data:image/png;base64,'.length), 'base64'));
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
  ]);
} finally {
  display.stop();
  removeDir(dataHome);
}
