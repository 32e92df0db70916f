// Drives the real desktop program under Xvfb through WebKit's remote
// inspector: start it with WEBKIT_INSPECTOR_HTTP_SERVER, find our page in the
// inspector's listing, and evaluate script in it. Needs Node 20 with
// --experimental-websocket.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import net from 'node:net';
import { reportEach } from '../../web/tests/e2e/testReport.mjs';
// A domain as local storage holds it, whatever its layout (the scene texts are stored one key per record).
export { storedDomainExpression } from '../../web/tests/e2e/storedDomains.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = join(here, '..', '..');
export const programPath = process.env.QS_PROGRAM ?? join(repoRoot, 'build', 'quillstead');

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

/**
 * A virtual display of our own, so tests never touch the session's. Xvfb
 * picks a free display number itself and writes it once it is ready, so two
 * suites starting at once on a busy machine never share or lose a display.
 * It never resets: by default the server resets when its last client leaves
 * and drops every client that connected meanwhile, so a program started just
 * as the previous one's processes go (a killed program's children outlive
 * it) would fail with "cannot open a display".
 */
export async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const number = await new Promise((resolve, reject) => {
    let written = '';
    xvfb.stdio[3].on('data', (chunk) => {
      written += chunk;
      if (written.includes('\n')) resolve(written.trim());
    });
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended (${code}) before its display was ready`)));
  });
  return { display: `:${number}`, stop: () => xvfb.kill('SIGTERM') };
}

/**
 * Runs this script again inside a D-Bus session with an unlocked keyring of
 * its own, as a desktop session would give the program; without one, every
 * start would launch a bus and a keyring of its own that outlive it.
 * Resolves true in the session; elsewhere it waits for the re-run and exits with it.
 */
export async function inDesktopSession() {
  if (process.env.DBUS_SESSION_BUS_ADDRESS) return true;
  const script = join(repoRoot, 'tests', 'native', 'with-keyring.sh');
  const child = spawn(script, [process.execPath, ...process.execArgv, ...process.argv.slice(1)], { stdio: 'inherit' });
  const code = await new Promise((resolve) => child.once('exit', (c, signal) => resolve(c ?? (signal ? 1 : 0))));
  process.exit(code);
}

export function freshDataHome() {
  return mkdtempSync(join(tmpdir(), 'qs-desktop-'));
}

/** Fresh data homes for one test file: `fresh()` makes one, `removeAll()` removes every one made. */
export function dataHomes() {
  const made = [];
  return {
    fresh() {
      const home = freshDataHome();
      made.push(home);
      return home;
    },
    removeAll() {
      for (const home of made.splice(0)) removeDir(home);
    },
  };
}

/** Evaluates `expression` in the page until it is truthy; answers that value. */
export async function waitFor(page, expression, what, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    let value;
    try {
      value = await page.evaluate(expression);
    } catch (error) {
      // A page that is reloading drops the evaluation it was given; that is
      // "not yet", unless it lasts past the deadline.
      if (Date.now() > deadline) throw error;
    }
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

/** Starts the program; resolves once the start-up line has been written. */
export async function startProgram({ display, dataHome, env = {} }) {
  const port = await freePort();
  const child = spawn(programPath, [], {
    env: {
      ...process.env,
      DISPLAY: display,
      XDG_DATA_HOME: dataHome,
      WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}`,
      NO_AT_BRIDGE: '1',
      ...env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  child.stdout.on('data', (d) => (stderr += d));
  const exit = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  const program = {
    child,
    port,
    exit,
    get log() {
      return stderr;
    },
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      return Promise.race([exit, sleep(5000).then(() => child.kill('SIGKILL'))]);
    },
  };
  const deadline = Date.now() + 30000;
  while (!/\[startup\] setup\(\) reached in \d+ms/.test(stderr)) {
    if (child.exitCode !== null) throw new Error(`program exited early (${child.exitCode}):\n${stderr}`);
    if (Date.now() > deadline) throw new Error(`no start-up line in time:\n${stderr}`);
    await sleep(25);
  }
  return program;
}

const openPaths = new Set();

/** The inspector's listing, as the socket paths it links to. */
async function listTargets(port) {
  const response = await fetch(`http://127.0.0.1:${port}/`);
  const html = await response.text();
  const paths = [...html.matchAll(/(\/socket\/[0-9]+\/[0-9]+\/[A-Za-z]+)/g)].map((m) => m[1]);
  const urls = [...html.matchAll(/<(?:td|div|span)[^>]*class="targeturl"[^>]*>([^<]*)</g)].map((m) => m[1]);
  return { html, paths: [...new Set(paths)], urls };
}

/**
 * How long a program may take to show its page: a start on a machine busy with
 * other suites has taken over half a minute.
 */
const PAGE_DEADLINE_MS = Number(process.env.QS_DESKTOP_PAGE_MS ?? 120000);

/**
 * Connects to the page whose address starts with `urlPrefix` (our origin,
 * not about:blank), and whose window has `label` when one is given, and
 * answers an object with `evaluate(expression)`.
 */
export async function connectPage(port, urlPrefix = 'app://quillstead/', timeoutMs = PAGE_DEADLINE_MS, label = null) {
  const deadline = Date.now() + timeoutMs;
  let last = '';
  while (Date.now() < deadline) {
    try {
      const { html, paths } = await listTargets(port);
      last = html;
      if (html.includes(urlPrefix) && paths.length) {
        for (const path of paths) {
          // A second inspector connection to a page cuts off the first.
          if (openPaths.has(`${port}${path}`)) continue;
          const page = await openSocket(port, path);
          // A page already inspected elsewhere may never answer: probe with a time limit.
          const probe = (expression) =>
            Promise.race([page.evaluate(expression), sleep(3000).then(() => null)]).catch(() => null);
          const href = await probe('location.href');
          const ours = typeof href === 'string' && href.startsWith(urlPrefix);
          const labelled = label === null || (await probe('window.__QUILLSTEAD__?.label')) === label;
          if (ours && labelled) {
            openPaths.add(`${port}${path}`);
            const close = page.close;
            page.close = () => {
              openPaths.delete(`${port}${path}`);
              close();
            };
            return page;
          }
          page.close();
        }
      }
    } catch {
      // the server may not be up yet
    }
    await sleep(200);
  }
  throw new Error(`no inspectable page at ${urlPrefix}; last listing:\n${last.slice(0, 2000)}`);
}

/**
 * How long one message to a page may go unanswered. A page whose web process
 * went away never answers; without a bound its test would hold the whole run.
 * Long enough for the slowest evaluation a suite awaits (a promise inside the page).
 */
const MESSAGE_DEADLINE_MS = Number(process.env.QS_DESKTOP_MESSAGE_MS ?? 180000);

function openSocket(port, path) {
  return new Promise((resolve, reject) => {
    const ws = new WebSocket(`ws://127.0.0.1:${port}${path}`);
    let outerId = 0;
    let innerId = 0;
    let targetId = null;
    // Messages sent and not answered yet: id → { answer, fail, target }.
    const inner = new Map();
    const waitingTarget = [];
    let closed = false;
    /** Fails every message still waiting on `target` (all of them when null): its page will never answer. */
    const failPending = (why, target = null) => {
      for (const [id, pending] of inner) {
        if (target !== null && pending.target !== target) continue;
        inner.delete(id);
        pending.fail(new Error(why));
      }
    };
    ws.onerror = () => reject(new Error(`socket ${path} failed`));
    ws.onclose = () => {
      closed = true;
      failPending(`the inspector socket ${path} closed`);
      waitingTarget.splice(0).forEach((f) => f());
    };
    ws.onmessage = (event) => {
      const msg = JSON.parse(event.data);
      if (msg.method === 'Target.targetCreated') {
        const info = msg.params.targetInfo;
        if (info.type === 'page' || !targetId) targetId = info.targetId;
        waitingTarget.splice(0).forEach((f) => f());
      } else if (msg.method === 'Target.targetDestroyed') {
        // A reload may swap the page's process: a new target takes over, and
        // what was sent to the old one is never answered.
        failPending('the page went away before it answered', msg.params.targetId);
        if (msg.params.targetId === targetId) targetId = null;
      } else if (msg.method === 'Target.dispatchMessageFromTarget') {
        const reply = JSON.parse(msg.params.message);
        const pending = inner.get(reply.id);
        if (pending) {
          inner.delete(reply.id);
          pending.answer(reply);
        } else if (reply.method) {
          // An event of a domain the caller enabled (the timeline's records, say).
          page.onEvent?.(reply);
        }
      }
    };
    const send = async (method, params = {}, timeoutMs = MESSAGE_DEADLINE_MS) => {
      const deadline = Date.now() + timeoutMs;
      while (!targetId && !closed) {
        const left = deadline - Date.now();
        if (left <= 0) throw new Error(`no page to send ${method} to in ${timeoutMs} ms`);
        await Promise.race([new Promise((r) => waitingTarget.push(r)), sleep(Math.min(left, 1000))]);
      }
      if (closed) throw new Error(`the inspector socket ${path} closed`);
      const id = ++innerId;
      const answer = new Promise((resolveAnswer, rejectAnswer) => {
        const timer = setTimeout(() => {
          if (!inner.delete(id)) return;
          rejectAnswer(new Error(`the page did not answer ${method} in ${timeoutMs} ms`));
        }, Math.max(0, deadline - Date.now()));
        timer.unref?.();
        const settle = (f) => (value) => {
          clearTimeout(timer);
          f(value);
        };
        inner.set(id, { answer: settle(resolveAnswer), fail: settle(rejectAnswer), target: targetId });
      });
      ws.send(
        JSON.stringify({
          id: ++outerId,
          method: 'Target.sendMessageToTarget',
          params: { targetId, message: JSON.stringify({ id, method, params }) },
        }),
      );
      return answer;
    };
    const page = {
      send,
      close: () => ws.close(),
      /** Evaluates an expression (awaiting a promise) and answers its JSON value. */
      async evaluate(expression) {
        const wrapped = `Promise.resolve((async () => (${expression}))()).then(v => JSON.stringify({ ok: true, v: v === undefined ? null : v }), e => JSON.stringify({ ok: false, e: typeof e === 'string' ? e : String(e && e.message || e) }))`;
        const first = await send('Runtime.evaluate', { expression: wrapped });
        if (first.error) throw new Error(JSON.stringify(first.error));
        let result = first.result.result;
        if (result.type === 'object' && result.objectId) {
          const awaited = await send('Runtime.awaitPromise', { promiseObjectId: result.objectId, returnByValue: true });
          if (awaited.error) throw new Error(JSON.stringify(awaited.error));
          result = awaited.result.result;
        }
        const parsed = JSON.parse(result.value);
        if (!parsed.ok) throw parsed.e;
        return parsed.v;
      },
    };
    ws.onopen = () => resolve(page);
  });
}

/** A tiny test runner with the closing line CI reads. */
export async function runTests(tests) {
  return reportEach(
    tests.map(([name, fn]) => ({ name, fn })),
    ({ fn }) => fn(),
  );
}

export function removeDir(dir) {
  rmSync(dir, { recursive: true, force: true });
}

export function assert(condition, message) {
  if (!condition) throw new Error(message);
}

export function assertEqual(actual, expected, message = '') {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${message} expected ${e}, got ${a}`);
}

/** Starts the program, connects to its main page, runs `fn(page, program)`, and stops it. */
export async function withProgram({ display, dataHome, env }, fn) {
  const program = await startProgram({ display, dataHome, env });
  try {
    const page = await connectPage(program.port);
    try {
      await fn(page, program);
    } finally {
      page.close();
    }
  } finally {
    await program.stop();
  }
}
