// The data layer in the real program: two windows saving into one domain in
// a tight loop lose nothing, and a store the native side recovered is shown
// as a recovery, never as a first run.
//   node --experimental-websocket tests/desktop/data-safety.test.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { assert, assertEqual, connectPage, dataHomes, inDesktopSession, runTests, startDisplay, startProgram, storedDomainExpression, waitFor } from './harness.mjs';
import { READY, openEditor, openScene, openSecondWindow, skipWizard, storedRecordText, wordsIn } from './editorDriver.mjs';

await inDesktopSession();

const MAIN = 'app://quillstead/index.html';
const display = await startDisplay();
const homes = dataHomes();

async function start(home) {
  const program = await startProgram({ display: display.display, dataHome: home });
  const page = await connectPage(program.port, MAIN);
  return { program, page };
}

async function stop({ program, page }, ...others) {
  for (const other of others) other?.close();
  page.close();
  await program.stop();
}

/**
 * In the page: `count` times, type a word, press the save shortcut and wait
 * until storage holds the word (the save is answered); answers the words
 * whose save was not answered at all. The bound is where a save has failed,
 * not a speed target: on a loaded machine a save can take seconds.
 */
const saveLoop = (prefix, count) => `(async () => {
  const editor = document.querySelector('#editor .novel-editor .ProseMirror').editor;
  // A word is stored once it is in the records' text, not only as the start of a longer word (alpha1, alpha10).
  const stored = (word) => new RegExp(word + '(?![0-9])').test(${storedDomainExpression('scene-records', 'text')});
  const unanswered = [];
  for (let i = 0; i < ${count}; i++) {
    const word = '${prefix}' + i;
    editor.chain().focus('end').insertContent(' ' + word).run();
    dispatchEvent(new KeyboardEvent('keydown', { key: 's', code: 'KeyS', ctrlKey: true, bubbles: true, cancelable: true }));
    const deadline = Date.now() + 60000;
    while (!stored(word) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 2));
    if (!stored(word)) unanswered.push(word);
  }
  return unanswered;
})()`;

try {
  await runTests([
    [
      'two windows saving different scenes in a tight loop keep every word of both, in storage and in each window, each save answered by its own write',
      async () => {
        const home = homes.fresh();
        const first = await start(home);
        await skipWizard(first.page);
        await first.page.evaluate("(localStorage.setItem('qs_crdt_sync', '0'), true)");
        await stop(first);

        const run = await start(home);
        let second;
        try {
          await openEditor(run.page);
          second = await openSecondWindow(run.page, run.program);
          const a = await openScene(run.page, 1);
          const b = await openScene(second, 2);
          const ROUNDS = 60;
          const [failedA, failedB] = await Promise.all([run.page.evaluate(saveLoop('alpha', ROUNDS)), second.evaluate(saveLoop('beta', ROUNDS))]);
          const want = (prefix) => Array.from({ length: ROUNDS }, (_, i) => `${prefix}${i}`);
          const missing = (text, words) => words.filter((w) => !wordsIn(text).has(w));
          // Read where they were written and in the other window: one store, so both must agree.
          for (const page of [run.page, second]) {
            assertEqual(missing(await storedRecordText(page, a.sceneId), want('alpha')), [], 'scene A lost:');
            assertEqual(missing(await storedRecordText(page, b.sceneId), want('beta')), [], 'scene B lost:');
          }
          if (failedA.length || failedB.length) console.log(run.program.log.split('\n').filter((l) => /\[persistence\]/.test(l)).slice(-20).join('\n'));
          // The store swaps a domain's key only over the text a write merged
          // from, so neither window's write is laid over the other's unseen:
          // every save is answered by its own write, and nothing needs keeping aside.
          assertEqual([...failedA, ...failedB], [], 'saves answered only by a later write:');
          const conflicts = await run.page.evaluate("Object.keys(localStorage).filter((k) => k.startsWith('quillstead:quarantine:conflict:'))");
          assertEqual(conflicts, [], 'records kept aside as conflicts:');
          // Each window's memory followed the other's writes: the next save of either keeps both.
          await second.evaluate(saveLoop('gamma', 1));
          assertEqual(missing(await storedRecordText(run.page, a.sceneId), want('alpha')), [], 'scene A after B saved again:');
        } finally {
          await stop(run, second);
        }
      },
    ],
    [
      'a recovered store is shown as one, with what was recovered and where the damaged file is; no tutorial, no wizard',
      async () => {
        const home = homes.fresh();
        // The wizard is left open: the settings never say the first run was done.
        const first = await start(home);
        await waitFor(first.page, READY, 'the frame to be ready');
        // The profile had data: a project in the native database and an automatic backup.
        await first.page.evaluate(`window.__QUILLSTEAD__.invoke('save_project', { project: { id: 'p-old', title: 'Old novel', description: '', created_at: '2026-01-01T00:00:00Z', updated_at: '2026-01-01T00:00:00Z', theme: '' } })`);
        await stop(first);
        const backups = join(home, 'com.quillstead.app', 'backups');
        mkdirSync(backups, { recursive: true });
        writeFileSync(join(backups, 'quillstead-2026-12-01T10-00-00Z.json'), '{"exportedAt":"2026-12-01T10:00:00Z","source":"auto-backup"}');

        // What the native side leaves after recovering a damaged store that held none of the domains.
        const damaged = join(home, 'com.quillstead.app', 'local-storage.db.damaged-20261216');
        const wipe = await start(home);
        await wipe.page.evaluate(`(() => {
          for (const key of Object.keys(localStorage)) if (key.startsWith('quillstead:')) localStorage.removeItem(key);
          localStorage.setItem('qs_store_recovery', JSON.stringify({ damagedFile: ${JSON.stringify(damaged)}, recoveredKeys: 3, complete: false, at: '2026-12-16T07:00:00Z' }));
          return true;
        })()`);
        wipe.program.child.kill('SIGKILL');
        wipe.page.close();
        await wipe.program.exit;

        const run = await start(home);
        try {
          await waitFor(run.page, READY, 'the frame to be ready');
          const notice = await waitFor(run.page, "document.querySelector('[data-notice=\"store-recovery\"]')?.textContent", 'the recovery notice');
          assert(notice.includes('3 stored entries were recovered'), notice);
          assert(notice.includes(damaged), notice);
          // The wizard is decided once the settings file read at ready is answered: read it
          // again behind that read, then let two frames draw whatever it decided.
          await run.page.evaluate(`window.__QUILLSTEAD__.service('fs', 'read_text_file', { path: 'app-settings.json' }).catch(() => null)
            .then(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true)))))`);
          assertEqual(await run.page.evaluate("document.querySelector('.qs-wizard') !== null"), false, 'wizard shown:');
          assertEqual(await run.page.evaluate("localStorage.getItem('quillstead:db:projects')"), null, 'tutorial seeded:');
          assertEqual(await run.page.evaluate("document.body.innerText.includes('Create your first novel')"), false, 'fresh start offered:');
          await run.page.evaluate("[...document.querySelectorAll('[data-notice=\"store-recovery\"] button')].find((b) => b.textContent === 'Dismiss').click()");
          await waitFor(run.page, "localStorage.getItem('qs_store_recovery') === null", 'the key removed once dismissed');
        } finally {
          await stop(run);
        }
      },
    ],
  ]);
} finally {
  display.stop();
  homes.removeAll();
}
