// Detached windows in the real program under Xvfb: a scene added in a
// detached planning window is found stored in the next run however its window
// went (its title bar, Bring all back in the main window, closing the main
// window, SIGTERM); each detached page mounts in its own window; a second open
// reuses the window; a page that cannot answer the close signal loses its
// window about 1.7 s after it.
//   node --experimental-websocket tests/desktop/windows.test.mjs
import { readFileSync, writeFileSync } from 'node:fs';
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
} from './harness.mjs';
import { openEditor, openScene } from './editorDriver.mjs';

await inDesktopSession();

const display = await startDisplay();
const homes = dataHomes();

const READY = "document.querySelector('main#main-content')?.dataset.bootstrap === 'ready'";

async function waitFor(page, expression, what, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(expression).catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

async function until(condition, what, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const click = (selector, text) =>
  `(() => { const el = [...document.querySelectorAll(${JSON.stringify(selector)})].find((e) => ${text ? `e.textContent.trim() === ${JSON.stringify(text)}` : 'true'}); if (!el) return false; el.click(); return true; })()`;

async function openMain(home) {
  const program = await startProgram({ display: display.display, dataHome: home });
  const page = await connectPage(program.port, 'app://quillstead/', undefined, 'main');
  await waitFor(page, READY, 'the main window to be ready');
  if (await waitFor(page, "document.querySelector('.qs-wizard') !== null || document.querySelector('.topbar-project-chip') !== null", 'the wizard or the frame')) {
    if (await page.evaluate("document.querySelector('.qs-wizard') !== null")) {
      await page.evaluate(click('.qs-wizard button', 'Continue'));
      await waitFor(page, click('.qs-wizard button', 'Skip for now'), 'the wizard\'s second step');
      await waitFor(page, "document.querySelector('.qs-wizard') === null", 'the wizard to close');
    }
  }
  return { program, page };
}

/** Detaches planning through the Windows menu and answers its window's page once the board shows. */
async function detachPlanning(main, program) {
  await main.evaluate(click('.topbar-windows__trigger'));
  await waitFor(main, click('.topbar-windows__row[data-page="planning"] button'), 'the planning switch');
  const planning = await connectPage(program.port, 'app://quillstead/', undefined, 'detached-planning');
  await waitFor(planning, "document.querySelector('.qs-detached .planning') !== null", 'the planning page in its window');
  await waitFor(main, "document.querySelector('.nav-tab--detached') !== null", 'the planning tab marked detached');
  return planning;
}

/** Types a new scene's title on the board and saves it, as the writer would. */
async function addScene(page, title) {
  await page.evaluate(click('.planning button', '+ Scene'));
  await waitFor(page, "document.querySelector('.board-draft__input') !== null", 'the draft card');
  await page.evaluate(`(() => {
    const input = document.querySelector('.board-draft__input');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, ${JSON.stringify(title)});
    input.dispatchEvent(new Event('input', { bubbles: true }));
    return true;
  })()`);
  await page.evaluate("document.querySelector('.board-draft__input').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })), true");
  await waitFor(page, `[...document.querySelectorAll('.board-card')].some((c) => c.textContent.includes(${JSON.stringify(title)}))`, 'the new card');
}

/** Records, in the shared store, what the close signal carried. */
const noteCloseSignal = "(window.__QUILLSTEAD__.listen('xwin:flush-before-close', (ms) => localStorage.setItem('qs:test:flush-signal', String(ms))), true)";

/** Whether the next start finds `title` stored in `domain` (whatever its layout: the scenes are a key per scene). */
async function nextRunFinds(home, title, domain = 'scenes') {
  const { program, page } = await openMain(home);
  try {
    const stored = await page.evaluate(storedDomainExpression(domain, 'text'));
    assert(stored.includes(title), `"${title}" was not stored`);
    return { page, program };
  } catch (error) {
    page.close();
    await program.stop();
    throw error;
  }
}

async function endRun({ page, program }) {
  page.close();
  await program.stop();
}

/** Sets a text field the way typing does, so the page's own state follows. */
const fill = (selector, value) => `(() => {
  const field = document.querySelector(${JSON.stringify(selector)});
  if (!field) return false;
  const proto = field instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : field instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
  Object.getOwnPropertyDescriptor(proto, 'value').set.call(field, ${JSON.stringify(value)});
  field.dispatchEvent(new Event(field instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  return true;
})()`;

const EDITOR_SELECTION = "(() => { const { state } = document.querySelector('#editor .novel-editor .ProseMirror').editor; return state.doc.textBetween(state.selection.from, state.selection.to); })()";

/** Comments on the first words of the open scene through the toolbar and the dialog; answers the words. */
async function commentOnOpening(page, body) {
  const quote = await page.evaluate(`(() => {
    const editor = document.querySelector('#editor .novel-editor .ProseMirror').editor;
    let from = null;
    editor.state.doc.descendants((node, pos) => { if (from === null && node.isText && node.text.length >= 8) from = pos; });
    editor.chain().focus().setTextSelection({ from, to: from + 8 }).run();
    return editor.state.doc.textBetween(from, from + 8);
  })()`);
  await waitFor(page, click('#editor button[aria-label="Add comment"]:not([disabled])'), 'the Add comment button');
  await waitFor(page, fill('.comment-body-modal textarea', body), 'the comment dialog');
  await waitFor(page, click('.comment-body-modal button', 'Save'), 'the dialog to take the text');
  await waitFor(page, "document.querySelector('#editor .comment-mark') !== null", 'the comment in the text');
  return quote;
}

const settingsFile = (home) => join(home, 'com.quillstead.app', 'app-settings.json');
const readSettings = (home) => JSON.parse(readFileSync(settingsFile(home), 'utf8'));

const stamp = (line) => Date.parse(line.slice(1, 24) + 'Z');
const logLine = (log, text) => log.split('\n').find((line) => line.includes(text));

// QS_ONLY=<words> runs the cases whose names hold them.
const only = (cases) => (process.env.QS_ONLY ? cases.filter(([name]) => name.includes(process.env.QS_ONLY)) : cases);

try {
  await runTests(only([
    [
      'closed by its title bar right after an edit, the planning window stores the edit, and the next start does not reopen it',
      async () => {
        const home = homes.fresh();
        const { program, page } = await openMain(home);
        try {
          const planning = await detachPlanning(page, program);
          await planning.evaluate(noteCloseSignal);
          await addScene(planning, 'Harbour at dawn');
          // Well inside the 2 s debounce: only the close's own save can store it.
          void planning.evaluate("window.__QUILLSTEAD__.service('window', 'close')").catch(() => null);
          await until(() => program.log.includes('close_detached_window destroyed'), 'the page to close its own window');
          planning.close();
          await waitFor(page, "document.querySelector('.nav-tab--detached') === null", 'the planning tab usable again');
          assertEqual(await page.evaluate("localStorage.getItem('qs:test:flush-signal')"), '1500', 'the close signal carried:');
        } finally {
          page.close();
          await program.stop();
        }
        const again = await nextRunFinds(home, 'Harbour at dawn');
        try {
          assert(!again.program.log.includes('open_detached_window enter label=detached-planning'), 'the planning window was reopened');
        } finally {
          await endRun(again);
        }
      },
    ],
    [
      'Bring all back in the main window lets the planning window save before it goes',
      async () => {
        const home = homes.fresh();
        const { program, page } = await openMain(home);
        try {
          const planning = await detachPlanning(page, program);
          await addScene(planning, 'Lighthouse keeper');
          await page.evaluate(click('.topbar-windows button', 'Bring all back'));
          await until(() => program.log.includes('close_detached_window destroyed'), 'the planning window to close after its save');
          planning.close();
        } finally {
          page.close();
          await program.stop();
        }
        await endRun(await nextRunFinds(home, 'Lighthouse keeper'));
      },
    ],
    ...[
      ['closing the main window', (page) => void page.evaluate("window.__QUILLSTEAD__.service('window', 'close')").catch(() => null)],
      ['SIGTERM', (_, program) => program.child.kill('SIGTERM')],
    ].map(([how, end]) => [
      `${how} stores what was just typed in a detached window`,
      async () => {
        const home = homes.fresh();
        const title = `Fog over ${how}`;
        const { program, page } = await openMain(home);
        try {
          const planning = await detachPlanning(page, program);
          await addScene(planning, title);
          end(page, program);
          const exit = await Promise.race([program.exit, sleep(15000).then(() => null)]);
          assert(exit !== null, `the program did not end:\n${program.log.slice(-3000)}`);
          planning.close();
          assert(program.log.includes('close_detached_window destroyed'), 'the planning page did not close its window after saving');
        } finally {
          page.close();
          await program.stop();
        }
        await endRun(await nextRunFinds(home, title));
      },
    ]),
    [
      'the comments page in its window sees a comment made in the main window, jumps to it there, and stores a task added in it',
      async () => {
        const home = homes.fresh();
        const { program, page } = await openMain(home);
        try {
          await openEditor(page);
          const { sceneId } = await openScene(page, 0);
          await page.evaluate(click('.topbar-windows__trigger'));
          await waitFor(page, click('.topbar-windows__row[data-page="comments"] button'), 'the comments switch');
          const comments = await connectPage(program.port, 'app://quillstead/', undefined, 'detached-comments');
          try {
            await waitFor(comments, "document.querySelector('.qs-detached .comments-overview') !== null", 'the comments page in its window');
            const quote = await commentOnOpening(page, 'Check the harbour name.');
            // Stored by the main window's own save, then taken over by the comments window.
            await waitFor(comments, "[...document.querySelectorAll('.comments-card')].some((c) => c.textContent.includes('Check the harbour name.'))", 'the new comment in the comments window');

            await page.evaluate("(document.querySelector('#editor .novel-editor .ProseMirror').editor.commands.setTextSelection(1), true)");
            assertEqual(await page.evaluate(EDITOR_SELECTION), '', 'the selection before the jump:');
            await page.evaluate("(dispatchEvent(new KeyboardEvent('keydown', { key: '1', code: 'Digit1', altKey: true, bubbles: true })), true)");
            await waitFor(page, "document.querySelector('#dashboard.is-active') !== null", 'the dashboard in the main window');
            await comments.evaluate("([...document.querySelectorAll('.comments-card')].find((c) => c.textContent.includes('Check the harbour name.')).querySelector('.comments-card__quote').click(), true)");
            await waitFor(page, "document.querySelector('#editor.is-active') !== null", 'the main window to open the editor');
            // The editor's own selection: a window without the focus draws none on the page.
            await waitFor(page, `${EDITOR_SELECTION} === ${JSON.stringify(quote)}`, 'the comment selected in the main window');
            assert(await comments.evaluate("document.querySelector('.qs-detached .comments-overview') !== null"), 'the comments window navigated itself');

            await comments.evaluate(click('.comments-overview button', '+ New task'));
            await waitFor(comments, fill('.comments-newtask select', sceneId), 'the task form');
            await comments.evaluate(fill('.comments-newtask input', 'Name the lighthouse'));
            await waitFor(comments, click('.comments-newtask button', 'Save'), 'the task to save');
            await waitFor(comments, "document.querySelector('.comments-newtask') === null", 'the task form to close');
            // Well inside the 2 s debounce: only the close's own save can store it.
            void comments.evaluate("window.__QUILLSTEAD__.service('window', 'close')").catch(() => null);
            await until(() => program.log.includes('close_detached_window destroyed'), 'the comments page to close its own window');
          } finally {
            comments.close();
          }
        } finally {
          page.close();
          await program.stop();
        }
        await endRun(await nextRunFinds(home, 'Name the lighthouse', 'comments'));
      },
    ],
    [
      'the AI panel reopened at start and closed by its title bar is marked attached again and stored so',
      async () => {
        const home = homes.fresh();
        // A first run makes the profile; the panel is then recorded as detached at the last close.
        await endRun(await openMain(home));
        let stored = {};
        try {
          stored = readSettings(home);
        } catch {
          // No settings written yet: the defaults stand.
        }
        writeFileSync(settingsFile(home), JSON.stringify({ ...stored, rightPanelDetached: true }));

        const { program, page } = await openMain(home);
        try {
          const panel = await connectPage(program.port, 'app://quillstead/', undefined, 'detached-ai-panel');
          try {
            await waitFor(panel, "document.querySelector('.ai-rail--detached') !== null", 'the panel in its window');
            await until(() => program.log.includes('open_detached_window done ok=true'), 'the panel window');
            void panel.evaluate("window.__QUILLSTEAD__.service('window', 'close')").catch(() => null);
            await until(() => program.log.includes('close_detached_window destroyed'), 'the panel to close its own window');
          } finally {
            panel.close();
          }
          await until(() => readSettings(home).rightPanelDetached === false, 'the panel stored as attached');
        } finally {
          page.close();
          await program.stop();
        }
      },
    ],
    [
      'each detached page mounts alone in its window, a second open reuses it, and a page that cannot answer goes 1.7 s after the signal',
      async () => {
        const home = homes.fresh();
        const { program, page } = await openMain(home);
        try {
          const pages = [
            ['detached-canvas', '.qs-detached .canvas-shell'],
            ['detached-codex', '.qs-detached .codex-page[data-embedded]'],
            ['detached-comments', '.qs-detached[data-page="comments"] .comments-overview'],
            ['detached-ai-panel', '.ai-rail--detached'],
          ];
          for (const [label, selector] of pages) {
            assertEqual(await page.evaluate(`window.__QUILLSTEAD__.invoke('open_detached_window', { label: '${label}', route: '/' })`), null);
            const detached = await connectPage(program.port, 'app://quillstead/', undefined, label);
            try {
              await waitFor(detached, `document.querySelector(${JSON.stringify(selector)}) !== null`, `${label} to mount`);
              if (label !== 'detached-canvas') continue;
              assertEqual(await page.evaluate(`window.__QUILLSTEAD__.invoke('open_detached_window', { label: '${label}', route: '/' })`), null);
              assert(program.log.includes(`reuse existing window label=${label}`), 'the second open built a window');
              // The page's thread is busy past the window's time: it never hears the signal in time.
              await detached.evaluate("(setTimeout(() => { const end = Date.now() + 4000; while (Date.now() < end); }, 50), true)");
              await sleep(100);
              await page.evaluate(`window.__QUILLSTEAD__.invoke('close_detached_window', { label: '${label}' })`);
              await until(() => program.log.includes('[detached-close] flush window elapsed, forcing destroy'), 'the forced destroy');
              const sent = stamp(logLine(program.log, '[detached-close] emitting flush-before-close to detached-canvas'));
              const forced = stamp(logLine(program.log, '[detached-close] flush window elapsed'));
              assert(forced - sent >= 1690 && forced - sent < 2700, `destroyed ${forced - sent} ms after the signal`);
            } finally {
              detached.close();
            }
          }
        } finally {
          page.close();
          await program.stop();
        }
      },
    ],
  ]));
} finally {
  display.stop();
  homes.removeAll();
}
