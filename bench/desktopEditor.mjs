// What the desktop benchmarks share: a profile holding the bench manuscript,
// the program (or the bare WebKitGTK page) started in a process group of its
// own, real key events sent through the X server (xdotool), the latency of
// each key measured in the page, and the PSS of every process of a group.
import { execFile, spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { connectPage, freePort, freshDataHome, repoRoot, sleep, startProgram } from '../tests/desktop/harness.mjs';
import { BIG_SCENE_ID, bareEditableScript, seedScript } from './benchProject.mjs';

const run = promisify(execFile);
const startedAt = Date.now();
/** Progress lines on stderr with QS_BENCH_VERBOSE set. */
export const step = (what) => {
  if (process.env.QS_BENCH_VERBOSE) console.error(`[${((Date.now() - startedAt) / 1000).toFixed(1)} s] ${what}`);
};
export const PROGRAM = join(repoRoot, 'build', 'quillstead');
export const BARE = join(repoRoot, 'build', 'bench_bare_webview');

export async function waitFor(page, expression, timeoutMs = 60000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(expression).catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${expression}`);
    await sleep(100);
  }
}

const READY = "document.querySelector('main#main-content')?.dataset.bootstrap === 'ready'";

/** A fresh profile holding the bench manuscript, its big scene the one resumed; the wizard done. */
export async function benchProfile(display, { crdt = '1' } = {}) {
  const dataHome = freshDataHome();
  let words = 0;
  const started = await startProgram({ display, dataHome });
  const page = await connectPage(started.port);
  try {
    await waitFor(page, READY);
    step('seed profile: ready');
    await waitFor(page, "document.querySelector('.qs-wizard') !== null", 10000).catch(() => null);
    await page.evaluate("[...document.querySelectorAll('.qs-wizard button')].find((b) => b.textContent === 'Continue')?.click()");
    await sleep(200);
    await page.evaluate("[...document.querySelectorAll('.qs-wizard button')].find((b) => b.textContent === 'Skip for now')?.click()");
    await waitFor(page, "document.querySelector('.qs-wizard') === null");
    step('seed profile: wizard done');
    words = await page.evaluate(seedScript(BIG_SCENE_ID, crdt));
    step('seed profile: stored');
    // Closed through the window, so the page writes and the store is complete on disk.
    void page.evaluate("window.__QUILLSTEAD__.service('window', 'close')").catch(() => null);
    await Promise.race([started.exit, sleep(8000)]);
  } finally {
    page.close();
    await started.stop();
  }
  return { dataHome, words };
}

/** Starts a binary in a process group of its own; answers its page and a stop. */
export async function launch(binary, { display, dataHome, urlPrefix }) {
  const port = await freePort();
  const child = spawn(binary, [], {
    env: { ...process.env, DISPLAY: display, XDG_DATA_HOME: dataHome, WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}`, NO_AT_BRIDGE: '1' },
    stdio: ['ignore', 'ignore', 'ignore'],
    detached: true,
  });
  const page = await connectPage(port, urlPrefix, 60000);
  return {
    page,
    pid: child.pid,
    async stop() {
      page.close();
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch {
        // already gone
      }
      for (let i = 0; i < 100 && groupPids(child.pid).length; i++) await sleep(20);
    },
  };
}

/** The program with the bench profile, the editor showing the big scene, the caret at its end. */
export async function openBigScene(display, dataHome) {
  const program = await launch(PROGRAM, { display, dataHome, urlPrefix: 'app://quillstead/' });
  const { page } = program;
  await waitFor(page, READY);
  step('program: ready');
  await waitFor(page, "!!document.querySelector('button[data-page=editor]')");
  await page.evaluate("document.querySelector('button[data-page=editor]').click()");
  await waitFor(page, `document.querySelector('#editor .novel-editor')?.getAttribute('data-scene-id') === ${JSON.stringify(BIG_SCENE_ID)}`);
  step('program: editor shows the scene');
  await waitFor(page, "document.querySelectorAll('#editor .ProseMirror p').length > 90");
  await focusWindow(program.pid, display);
  await page.evaluate(`(() => {
    const view = document.querySelector('#editor .ProseMirror');
    view.focus();
    const last = view.lastElementChild;
    const range = document.createRange();
    range.selectNodeContents(last);
    range.collapse(false);
    const selection = getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    last.scrollIntoView({ block: 'center' });
    return true;
  })()`);
  await sleep(300);
  return program;
}

/** The bare floor: one contenteditable holding the big scene's text, focused, the caret at its end. */
export async function openBarePage(display, dataHome, withScene = true) {
  const bare = await launch(BARE, { display, dataHome, urlPrefix: 'http://bare.localhost/' });
  if (withScene) {
    await bare.page.evaluate(bareEditableScript());
    await bare.page.evaluate(`(() => {
      const view = document.querySelector('[contenteditable]');
      view.focus();
      const last = view.lastElementChild;
      const range = document.createRange();
      range.selectNodeContents(last);
      range.collapse(false);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      last.scrollIntoView({ block: 'center' });
      return true;
    })()`);
  }
  await focusWindow(bare.pid, display);
  await sleep(300);
  return bare;
}

/** Gives the X keyboard focus to the group's top-level window, so typed keys reach it. */
async function focusWindow(pid, display) {
  const env = { ...process.env, DISPLAY: display };
  for (let i = 0; i < 100; i++) {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--pid', String(pid)], { env }).catch(() => ({ stdout: '' }));
    const ids = stdout.split(/\s+/).filter(Boolean);
    if (ids.length) {
      await run('xdotool', ['windowfocus', '--sync', ids[ids.length - 1]], { env }).catch(() => null);
      return;
    }
    await sleep(100);
  }
  throw new Error(`no window of process ${pid}`);
}

// In the page: for each key, the time from its keydown to the first task
// after the next frame (the key's text painted), and how late the keydown
// itself ran after the event was made.
export const LATENCY_PROBE = `(() => {
  window.__qsKeys = [];
  window.addEventListener('keydown', (event) => {
    const start = performance.now();
    const queued = Math.max(0, start - event.timeStamp);
    requestAnimationFrame(() => setTimeout(() => window.__qsKeys.push([performance.now() - start, queued]), 0));
  }, true);
  return true;
})()`;

/** Types `text` with real key events, `delayMs` between keys. */
export async function typeText(text, delayMs, display) {
  await run('xdotool', ['type', '--delay', String(delayMs), text], { env: { ...process.env, DISPLAY: display }, maxBuffer: 1 << 20 });
}

/** The typed text: words of five letters and a space, `count` keys. */
export function benchKeys(count) {
  return Array.from({ length: count }, (_, i) => (i % 6 === 5 ? ' ' : 'x')).join('');
}

/** Every process in the group led by `pid` (the program, its web and network processes). */
export function groupPids(pid) {
  const pids = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(fields[2]) === pid) pids.push(Number(name));
    } catch {
      // gone meanwhile
    }
  }
  return pids;
}

/** PSS of the group in MB, in all and per process name. */
export function groupPss(pid) {
  const parts = {};
  let total = 0;
  for (const p of groupPids(pid)) {
    try {
      const rollup = readFileSync(`/proc/${p}/smaps_rollup`, 'utf8');
      const kb = Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      const name = readFileSync(`/proc/${p}/comm`, 'utf8').trim();
      parts[name] = (parts[name] ?? 0) + kb / 1024;
      total += kb / 1024;
    } catch {
      // gone meanwhile
    }
  }
  return { total, parts };
}
