// The native core in the real program under Xvfb: ended by a signal (logout,
// shutdown, Ctrl+C, a closed terminal) it lets every window save first, as a
// close does; it answers every message a page can send; and it says so when
// it cannot make its data directory.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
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
} from './harness.mjs';

await inDesktopSession();

const MAIN = 'app://quillstead/index.html';
const display = await startDisplay();
const homes = dataHomes();
const newHome = () => homes.fresh();

const bootstrapReady = "document.querySelector('main#main-content')?.getAttribute('data-bootstrap') === 'ready'";

async function withPage(home, fn) {
  const program = await startProgram({ display: display.display, dataHome: home });
  const page = await connectPage(program.port, MAIN);
  try {
    await waitFor(page, bootstrapReady, 'the page to be ready');
    return await fn(page, program);
  } finally {
    page.close();
    await program.stop();
  }
}

// The tutorial's first scene in the editor; answers its id.
async function openEditor(page) {
  await page.evaluate("[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Editor').click()");
  await waitFor(page, "!!document.querySelector('.novel-editor .ProseMirror')", 'the editor');
  return waitFor(page, "document.querySelector('.novel-editor')?.getAttribute('data-scene-id')", 'the open scene');
}

// Types `word` at the end of the scene, one character at a time, as input
// events the editor handles like keys.
function typeAtEnd(page, word) {
  return page.evaluate(`(() => {
    const editor = document.querySelector('.novel-editor .ProseMirror');
    editor.focus();
    const selection = getSelection();
    selection.selectAllChildren(editor);
    selection.collapseToEnd();
    for (const character of [' ', ...${JSON.stringify(word)}]) document.execCommand('insertText', false, character);
    return editor.innerText.includes(${JSON.stringify(word)});
  })()`);
}

const signalCases = [
  ['SIGTERM', ['SIGTERM']],
  ['SIGINT', ['SIGINT']],
  ['SIGHUP', ['SIGHUP']],
  ['SIGTERM, then SIGINT while the windows save', ['SIGTERM', 'SIGINT']],
];

const signalTests = signalCases.map(([name, signals]) => [
  `${name}: text typed less than a second before is there after a restart (CRDT sync off)`,
  async () => {
    const home = newHome();
    // The switch is read when the editor loads, so it is set a run before.
    await withPage(home, (page) => page.evaluate("(localStorage.setItem('qs_crdt_sync', '0'), true)"));

    const word = `signalled${Date.now()}`;
    const program = await startProgram({ display: display.display, dataHome: home });
    const page = await connectPage(program.port, MAIN);
    let sceneId;
    try {
      await waitFor(page, bootstrapReady, 'the page to be ready');
      assertEqual(await page.evaluate("localStorage.getItem('qs_crdt_sync')"), '0');
      sceneId = await openEditor(page);
      assertEqual(await typeAtEnd(page, word), true, 'the word is in the editor:');
      // Well inside the editor's save delay and the store's debounce: only
      // the save on the way out can keep the word.
      for (const signal of signals) program.child.kill(signal);
      const ended = await Promise.race([program.exit, sleep(15000).then(() => null)]);
      assert(ended, `the program did not end after ${signals.join(', ')}:\n${program.log}`);
      assertEqual(ended, { code: 0, signal: null }, 'the program ended by itself:');
    } finally {
      page.close();
      await program.stop();
    }
    // Signals sent back to back may be taken in either order (the system
    // hands over the lower number first when both are pending): whichever
    // comes first starts the saving, every other one finds it under way.
    const starts = [...program.log.matchAll(/\[shutdown\] (SIG[A-Z]+) received; every window saves/g)].map((m) => m[1]);
    assertEqual(starts.length, 1, `one signal starts the saving:\n${program.log}\n`);
    assert(signals.includes(starts[0]), program.log);
    for (const later of signals.filter((signal) => signal !== starts[0]))
      assert(new RegExp(`\\[shutdown\\] ${later} received again`).test(program.log), program.log);

    await withPage(home, async (again) => {
      const stored = await again.evaluate(`(() => {
        const record = (${storedDomainExpression('scene-records')} ?? []).find((r) => r.id === ${JSON.stringify(sceneId)});
        return typeof record?.content === 'string' && record.content.includes(${JSON.stringify(word)});
      })()`);
      assertEqual(stored, true, `the scene record holds "${word}":`);
      assertEqual(await openEditor(again), sceneId);
      await waitFor(again, `document.querySelector('.novel-editor .ProseMirror').innerText.includes(${JSON.stringify(word)})`, 'the word in the editor');
    });
  },
]);

await runTests([
  ...signalTests,
  [
    'a message nested a million levels deep, sent as raw text through the relay, is answered with an error',
    () =>
      withPage(newHome(), async (page) => {
        const answer = await page.evaluate(`new Promise((resolve) => {
          const id = 987654321;
          const levels = 1000000;
          const text = '{"kind":"invoke","cmd":"save_scene","args":{"scene":' + '['.repeat(levels) + ']'.repeat(levels) + '}}';
          document.addEventListener('quillstead:reply', function heard(e) {
            const message = JSON.parse(e.detail);
            if (message.id !== id) return;
            document.removeEventListener('quillstead:reply', heard);
            resolve(JSON.parse(message.envelope));
          });
          document.dispatchEvent(new CustomEvent('quillstead:call', { detail: JSON.stringify({ id, text }) }));
        })`);
        assertEqual([answer.ok, answer.error], [false, 'invalid message: nested deeper than 512 levels']);
        // And the core still answers (whether this build can update itself depends on its update service).
        assertEqual(typeof (await page.evaluate("window.__QUILLSTEAD__.invoke('supports_self_update', {})")), 'boolean');
      }),
  ],
  [
    'a data directory that cannot be made is reported and the program does not start',
    async () => {
      const home = newHome();
      writeFileSync(join(home, 'not-a-folder'), 'x');
      let failure = null;
      try {
        const program = await startProgram({ display: display.display, dataHome: join(home, 'not-a-folder') });
        await program.stop();
      } catch (error) {
        failure = String(error.message);
      }
      assert(failure && /exited early \(1\)/.test(failure), `the program started: ${failure}`);
      assert(/Failed to create app data dir: Not a directory/.test(failure), failure);
    },
  ],
]);

display.stop();
homes.removeAll();
