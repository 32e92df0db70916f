// The real program under Xvfb: an export goes through the GTK save dialog,
// which xdotool answers as a writer would. Saving writes the bytes where the
// writer typed; cancelling writes nothing and answers "not saved".
//   node --experimental-websocket tests/desktop/save-dialog.test.mjs
import { execFile } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import {
  assertEqual,
  freshDataHome,
  inDesktopSession,
  removeDir,
  runTests,
  sleep,
  startDisplay,
  withProgram as withProgramIn,
} from './harness.mjs';

await inDesktopSession();

const run = promisify(execFile);
const display = await startDisplay();
const dataHome = freshDataHome();
const target = mkdtempSync(join(tmpdir(), 'qs-saved-'));
// GTK's own chooser: no portal answers inside this test's session.
const withProgram = (fn) => withProgramIn({ display: display.display, dataHome, env: { GTK_USE_PORTAL: '0' } }, fn);
const xdotool = (...args) => run('xdotool', args, { env: { ...process.env, DISPLAY: display.display } });

async function waitFor(page, expression, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(expression).catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${expression}`);
    await sleep(100);
  }
}

/** Asks for a save as an export does; the answer lands in window.__saved. */
function startSave(page, fileName, text) {
  return page.evaluate(`(() => {
    window.__saved = null;
    const base64 = btoa(String.fromCharCode(...new TextEncoder().encode(${JSON.stringify(text)})));
    window.__QUILLSTEAD__.service('dialog', 'save_file', { fileName: ${JSON.stringify(fileName)}, filters: [{ name: 'Export', extensions: ['txt'] }], base64 })
      .then((v) => { window.__saved = { v }; }, (e) => { window.__saved = { e: String(e) }; });
    return true;
  })()`);
}

/** The dialog's window once it is mapped, with the keyboard on it. */
async function dialogWindow() {
  const { stdout } = await xdotool('search', '--sync', '--onlyvisible', '--name', '^Save$');
  const id = stdout.trim().split('\n')[0];
  await xdotool('windowfocus', '--sync', id);
  return id;
}

try {
  await runTests([
    [
      'saving writes the bytes to the path the writer typed, and says where',
      () =>
        withProgram(async (page) => {
          await waitFor(page, 'window.__QUILLSTEAD__ !== undefined');
          await startSave(page, 'Зима & Co.txt', 'Hello, Зима & 冬\n');
          await dialogWindow();
          const path = join(target, 'Chosen.txt');
          await xdotool('key', '--clearmodifiers', 'ctrl+a');
          await xdotool('type', '--delay', '20', path);
          await xdotool('key', 'Return');
          const answer = await waitFor(page, 'window.__saved');
          assertEqual([answer.v?.saved, answer.v?.fileName], [true, 'Chosen.txt'], 'answer');
          assertEqual(readFileSync(path, 'utf8'), 'Hello, Зима & 冬\n', 'file');
        }),
    ],
    [
      'cancelling the dialog writes nothing and answers "not saved"',
      () =>
        withProgram(async (page) => {
          await waitFor(page, 'window.__QUILLSTEAD__ !== undefined');
          const before = readdirSync(target).sort();
          await startSave(page, 'Book.txt', 'never written');
          await dialogWindow();
          await xdotool('key', 'Escape');
          const answer = await waitFor(page, 'window.__saved');
          assertEqual(answer, { v: { saved: false } }, 'answer');
          assertEqual(readdirSync(target).sort(), before, 'folder');
        }),
    ],
  ]);
} finally {
  display.stop();
  removeDir(dataHome);
  removeDir(target);
}
