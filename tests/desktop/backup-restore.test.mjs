// The real program under Xvfb: a backup made from the Settings page is saved
// where the writer answers the save dialog (a cancelled dialog saves nothing),
// opens with Python's zipfile and matches sha256sum; after
// the text changes, restoring it brings the old text back in every window;
// and a program killed with SIGKILL while it restores starts again with the
// store whole: either the old texts or the restored ones, never a mix.
//   node --experimental-websocket tests/desktop/backup-restore.test.mjs
import { execFile, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import {
  assert,
  assertEqual,
  connectPage,
  dataHomes,
  inDesktopSession,
  runTests,
  sleep,
  startDisplay,
  startProgram,
  storedDomainExpression,
  waitFor,
  withProgram as withProgramIn,
} from './harness.mjs';

await inDesktopSession();

const READY = "document.querySelector('main#main-content')?.dataset.bootstrap === 'ready'";
// The stored scene texts (undefined before any is stored), one key per record.
const RECORDS = storedDomainExpression('scene-records');
// A stored scene's words, as the writer reads them, from its content.
const WORDS_OF = `(r) => [...r.content.matchAll(/"text":"((?:[^"\\\\]|\\\\.)*)"/g)].map((m) => m[1]).join(' ')`;
// Each scene's id and stored content, and the words of all of them counted again from the texts.
const TEXTS = `(() => {
  const records = ${RECORDS} ?? [];
  const words = records.map(${WORDS_OF}).join(' ').split(/\\s+/).filter(Boolean).length;
  return JSON.stringify({ texts: records.map((r) => [r.id, r.content]), words });
})()`;
// Each scene's id and words: an editor that opens a scene may store the same
// text again with attributes of its own, which is still the same state.
const SCENE_WORDS = `JSON.stringify((${RECORDS} ?? []).map((r) => [r.id, (${WORDS_OF})(r)]))`;
// Another window's edit of the first scene's text, straight into the store.
const CHANGE_TEXT = `(() => {
  const key = 'quillstead:db:scene-records/' + ${RECORDS}[0].id;
  const env = JSON.parse(localStorage.getItem(key));
  const doc = { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Rewritten after the backup' }] }] };
  env.data = { ...env.data, content: JSON.stringify(doc), wordCount: 4 };
  // Written as a window does that has read the stored copy: its own mark, the seen one as parent.
  env.parent = env.rev ?? null;
  env.rev = 'other-window-' + Date.now().toString(36);
  env.savedAt = new Date().toISOString();
  localStorage.setItem(key, JSON.stringify(env));
  return true;
})()`;

const homes = dataHomes();
const display = await startDisplay();

function newHome() {
  const home = homes.fresh();
  const dir = join(home, 'com.quillstead.app');
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'app-settings.json'), JSON.stringify({ locale: 'en', localeSetByUser: true, onboardingComplete: true }));
  return home;
}
const backupsOf = (home) => join(home, 'com.quillstead.app', 'backups');
// GTK's own chooser: no portal answers inside this test's session.
const PROGRAM_ENV = { GTK_USE_PORTAL: '0' };
const withProgram = (home, fn) => withProgramIn({ display: display.display, dataHome: home, env: PROGRAM_ENV }, fn);
const xdotool = (...args) => promisify(execFile)('xdotool', args, { env: { ...process.env, DISPLAY: display.display } });

const answered = new Set();
const visibleSaveDialogs = () =>
  xdotool('search', '--onlyvisible', '--name', '^Save$').then(({ stdout }) => stdout.trim().split('\n').filter(Boolean), () => []);

/** A save dialog not answered before, once it is mapped, with the keyboard on it; answered, and waited for until it is gone. */
async function answerSaveDialog(answer) {
  const deadline = Date.now() + 60000;
  let id;
  while (!(id = (await visibleSaveDialogs()).find((w) => !answered.has(w)))) {
    if (Date.now() > deadline) throw new Error('no save dialog appeared');
    await sleep(200);
  }
  answered.add(id);
  await xdotool('windowfocus', '--sync', id);
  if (answer === 'cancel') await xdotool('key', 'Escape');
  else {
    await xdotool('key', '--clearmodifiers', 'ctrl+a');
    await xdotool('type', '--delay', '20', answer);
    await xdotool('key', 'Return');
  }
  while ((await visibleSaveDialogs()).includes(id)) {
    if (Date.now() > deadline) throw new Error('the save dialog did not close');
    await sleep(200);
  }
  // Gone: a later program may be given the same window id.
  answered.delete(id);
}

const clickButton = (page, label) =>
  page.evaluate(`[...document.querySelectorAll('#settings button')].find((b) => b.textContent === ${JSON.stringify(label)}).click()`);

async function openBackupGroup(page) {
  await waitFor(page, READY, 'the frame to be ready', 60000);
  await waitFor(page, `!!${RECORDS}`, 'the tutorial library to be stored');
  await page.evaluate(`window.dispatchEvent(new KeyboardEvent('keydown', { key: '8', code: 'Digit8', altKey: true, bubbles: true }))`);
  await waitFor(page, "!!document.querySelector('#settings nav.settings-nav')", 'the Settings page');
  await page.evaluate("[...document.querySelectorAll('#settings nav button')].find((b) => b.textContent === 'Backup & Diagnostics').click()");
  await waitFor(page, "!![...document.querySelectorAll('#settings button')].find((b) => b.textContent === 'Create backup (.zip)')", 'the backup block');
}

/** Clicks "Create backup (.zip)", saves it where the writer types, and answers that path once the program says it is made. */
async function makeBackup(page, home, folder = 'saved') {
  await clickButton(page, 'Create backup (.zip)');
  // A folder of its own each time: the chooser's completion never meets an earlier name.
  mkdirSync(join(home, folder), { recursive: true });
  const file = join(home, folder, 'My backup.zip');
  await answerSaveDialog(file);
  await waitFor(page, "document.body.textContent.includes('Backup created')", 'the notice "Backup created"', 60000);
  assert(existsSync(file), 'the archive is where the writer saved it');
  return file;
}

/** Hands the file to the restore picker, as choosing it would, and confirms the preview. */
async function restore(page, file) {
  const base64 = readFileSync(file).toString('base64');
  await page.evaluate(`(() => {
    const bytes = Uint8Array.from(atob('${base64}'), (c) => c.charCodeAt(0));
    const input = document.querySelector('#settings input[type=file][accept=".zip,.qsbak"]');
    const files = new DataTransfer();
    files.items.add(new File([bytes], 'backup.zip'));
    input.files = files.files;
    input.dispatchEvent(new Event('change', { bubbles: true }));
    return true;
  })()`);
  await waitFor(page, "!![...document.querySelectorAll('[role=dialog] h2')].find((h) => h.textContent === 'Restore preview')", 'the restore preview', 60000);
  await page.evaluate("[...document.querySelectorAll('[role=dialog] button')].find((b) => b.textContent === 'Confirm restore').click()");
}

/** Evaluates in a page that may be reloading: a dropped answer counts as not yet. */
const settle = (page, expression) => Promise.race([page.evaluate(expression), sleep(3000).then(() => null)]).catch(() => null);

try {
  await runTests([
    [
      'a backup opens with zipfile and sha256sum; restoring it brings the old text back in every window',
      async () => {
        const home = newHome();
        await withProgram(home, async (main, program) => {
          await openBackupGroup(main);
          const before = await main.evaluate(TEXTS);
          const file = await makeBackup(main, home);

          const script = 'import zipfile,json,sys\nz=zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\nopen(sys.argv[2],"wb").write(z.read("data.json"))\nprint(json.loads(z.read("checksums.json"))["data.json"]["hex"])';
          const extracted = join(homes.fresh(), 'data.json');
          const written = execFileSync('python3', ['-c', script, file, extracted], { encoding: 'utf8' }).trim();
          assertEqual(execFileSync('sha256sum', [extracted], { encoding: 'utf8' }).split(' ')[0], written, 'sha256sum of data.json');

          await main.evaluate("window.__QUILLSTEAD__.invoke('open_detached_window', { label: 'writer-2', route: '/?writer-2' })");
          await sleep(1500);
          const second = await connectPage(program.port, 'app://quillstead/?writer-2', undefined, 'writer-2');
          try {
            await waitFor(second, "document.readyState === 'complete'", 'the second window to be loaded', 60000);
            await second.evaluate(CHANGE_TEXT);
            await second.evaluate('(window.__beforeRestore = true)');
            assert((await main.evaluate(TEXTS)) !== before, 'the text changed');

            await main.evaluate('(window.__beforeRestore = true)');
            await restore(main, file);
            const deadline = Date.now() + 60000;
            for (;;) {
              const seen = await settle(second, `!window.__beforeRestore && document.readyState === 'complete' && ${TEXTS}`);
              if (seen) {
                assertEqual(seen, before, 'the second window reloaded with the old text');
                break;
              }
              if (Date.now() > deadline) throw new Error('the second window never reloaded from the restored store');
              await sleep(200);
            }
          } finally {
            second.close();
          }
          const mainDeadline = Date.now() + 60000;
          for (;;) {
            const seen = await settle(main, `!window.__beforeRestore && ${READY} && ${TEXTS}`);
            if (seen) {
              assertEqual(seen, before, 'the main window reloaded with the old text');
              break;
            }
            if (Date.now() > mainDeadline) throw new Error('the main window never reloaded from the restored store');
            await sleep(200);
          }
          assert(readdirSync(backupsOf(home)).some((n) => n.startsWith('pre-restore_')), 'the safety copy is in backups/');
        });
      },
    ],
    [
      'a cancelled save dialog saves no backup and says so; the logs go where the writer saves them',
      async () => {
        const home = newHome();
        await withProgram(home, async (main) => {
          await openBackupGroup(main);
          await clickButton(main, 'Create backup (.zip)');
          await answerSaveDialog('cancel');
          await waitFor(main, "document.body.textContent.includes('Backup not saved')", 'the notice "Backup not saved"', 60000);
          assert(!(await main.evaluate('document.body.textContent')).includes('backups created this session'), 'a cancelled backup is not counted');
          const kept = existsSync(backupsOf(home)) ? readdirSync(backupsOf(home)).filter((n) => n.startsWith('Quillstead_backup_')) : [];
          assertEqual(kept, [], 'nothing written into backups/');

          await clickButton(main, 'Export logs');
          const logs = join(home, 'logs.json');
          await answerSaveDialog(logs);
          await waitFor(main, "document.body.textContent.includes('Logs exported')", 'the notice "Logs exported"', 60000);
          assert(Array.isArray(JSON.parse(readFileSync(logs, 'utf8'))), 'the logs file is a list of entries');
        });
      },
    ],
    [
      'killed with SIGKILL while restoring, the program starts again with the store whole',
      async () => {
        const home = newHome();
        // One backup, made once through the save dialog; each round restores it over a changed text.
        let file;
        let restored;
        await withProgram(home, async (page) => {
          await openBackupGroup(page);
          restored = await page.evaluate(SCENE_WORDS);
          file = await makeBackup(page, home, 'before-kill');
        });
        for (const delay of [0, 15, 60, 250]) {
          const program = await startProgram({ display: display.display, dataHome: home, env: PROGRAM_ENV });
          let changed;
          try {
            const page = await connectPage(program.port);
            await openBackupGroup(page);
            await page.evaluate(CHANGE_TEXT);
            changed = await page.evaluate(SCENE_WORDS);
            await restore(page, file);
            await sleep(delay);
            program.child.kill('SIGKILL');
            await program.exit;
            page.close();
          } finally {
            await program.stop();
          }
          await withProgram(home, async (page) => {
            await waitFor(page, READY, 'the frame after the kill', 60000);
            const now = await page.evaluate(SCENE_WORDS);
            // Every scene's words are those of one state.
            assert(now === restored || now === changed, `after a kill ${delay} ms into the restore the store is one whole state`);
            assertEqual(await page.evaluate("localStorage.getItem('quillstead:restore:staged')"), null, 'no restore is left half done');
          });
        }
      },
    ],
  ]);
} finally {
  display.stop();
  homes.removeAll();
}
