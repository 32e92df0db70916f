// The real program under Xvfb, from a fresh data directory: it starts, shows
// our page from the embedded files, answers commands through the bridge, and
// keeps local storage across runs.
import {
  assert,
  assertEqual,
  connectPage,
  freshDataHome,
  inDesktopSession,
  removeDir,
  runTests,
  startDisplay,
  withProgram as withProgramIn,
} from './harness.mjs';

await inDesktopSession();

const display = await startDisplay();
const dataHome = freshDataHome();

const withProgram = (fn) => withProgramIn({ display: display.display, dataHome }, fn);

await runTests([
  [
    'starts, logs the start-up line and serves the first page from the embedded files',
    () =>
      withProgram(async (page, program) => {
        assert(/\[startup\] setup\(\) reached in \d+ms/.test(program.log), program.log);
        assertEqual(await page.evaluate('document.title'), 'Quillstead');
        assertEqual(await page.evaluate('location.origin + location.pathname'), 'app://quillstead/index.html');
        // The page's own module ran from the embedded files and rendered into the root.
        for (let i = 0; i < 100; i++) {
          if (await page.evaluate("document.getElementById('root')?.childElementCount > 0")) break;
          await new Promise((r) => setTimeout(r, 100));
        }
        assertEqual(await page.evaluate("performance.getEntriesByName('qs:first-script').length"), 1);
        assertEqual(await page.evaluate("document.getElementById('root').childElementCount > 0"), true);
        assertEqual(await page.evaluate('window.isSecureContext'), true);
      }),
  ],
  [
    'commands round-trip through the bridge with plain error strings',
    () =>
      withProgram(async (page) => {
        // Answers false in a build without an update service, true with one: either is a round trip.
        assertEqual(typeof (await page.evaluate("window.__QUILLSTEAD__.invoke('supports_self_update', {})")), 'boolean');
        assertEqual(await page.evaluate('window.__QUILLSTEAD__.label'), 'main');
        const unknown = await page.evaluate(
          "window.__QUILLSTEAD__.invoke('no_such_command', {}).then(() => 'resolved', (e) => e)",
        );
        assertEqual(unknown, 'Command no_such_command not found');
        const missing = await page.evaluate(
          "window.__QUILLSTEAD__.invoke('delete_scene', {}).then(() => 'resolved', (e) => typeof e + ':' + e)",
        );
        assertEqual(
          missing,
          'string:invalid args `sceneId` for command `delete_scene`: command delete_scene missing required key sceneId',
        );
        assertEqual(await page.evaluate("window.__QUILLSTEAD__.service('app', 'version')"), '0.5.65');
        // The policy header is in force: an inline script never runs.
        const inline = await page.evaluate(
          "(() => { const s = document.createElement('script'); s.textContent = 'window.__inlineRan = true'; document.head.append(s); return window.__inlineRan === true ? 'ran' : 'blocked'; })()",
        );
        assertEqual(inline, 'blocked');
      }),
  ],
  [
    'a detached window may run commands but not the main window\'s services',
    () =>
      withProgram(async (page, program) => {
        assertEqual(
          await page.evaluate("window.__QUILLSTEAD__.invoke('open_detached_window', { label: 'detached-codex', route: '/' })"),
          null,
        );
        const detached = await connectPage(program.port, 'app://quillstead/', undefined, 'detached-codex');
        try {
          assertEqual(typeof (await detached.evaluate("window.__QUILLSTEAD__.invoke('supports_self_update')")), 'boolean');
          for (const [service, op] of [['dialog', 'save'], ['shell', 'open'], ['fs', 'exists'], ['updater', 'check']]) {
            const refusal = await detached.evaluate(
              `window.__QUILLSTEAD__.service('${service}', '${op}', { path: 'x' }).then(() => 'allowed', (e) => e)`,
            );
            assertEqual(refusal, `${service}.${op} not allowed by ACL`);
          }
          assertEqual(await detached.evaluate("window.__QUILLSTEAD__.service('window', 'label')"), 'detached-codex');
        } finally {
          detached.close();
        }
        assertEqual(await page.evaluate("window.__QUILLSTEAD__.invoke('close_detached_window', { label: 'detached-codex' })"), null);
      }),
  ],
  [
    'a value written to local storage in one run is read back in the next',
    async () => {
      const marker = `kept-${Date.now()}`;
      await withProgram(async (page) => {
        await page.evaluate(`localStorage.setItem('quillstead:test-marker', ${JSON.stringify(marker)})`);
      });
      await withProgram(async (page) => {
        assertEqual(await page.evaluate("localStorage.getItem('quillstead:test-marker')"), marker);
      });
    },
  ],
]);

display.stop();
removeDir(dataHome);
