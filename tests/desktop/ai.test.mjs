// The AI assistant in the real program under Xvfb, against the stand-in
// providers on 127.0.0.1. The program is built here with every provider
// origin pointed at the stand-in (one build setting for the page's requests
// and the policy's connect-src), in build-ai-desktop/.
//   node --experimental-websocket tests/desktop/ai.test.mjs
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, statSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const repoRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const buildDir = join(repoRoot, 'build-ai-desktop');
const distDir = join(buildDir, 'front-end');
const portFile = join(buildDir, 'stand-in-port');
process.env.QS_PROGRAM = join(buildDir, 'quillstead');

const harness = await import('./harness.mjs');
const { assert, assertEqual, connectPage, freshDataHome, inDesktopSession, removeDir, runTests, sleep, startDisplay, startProgram } = harness;
const { startAiStandIn } = await import('../../web/tests/stand-ins/aiProviders.mjs');

await inDesktopSession();

/** The stand-in on the port of the last build when it is free, so the build can stay as it is. */
async function standInForBuild() {
  const previous = existsSync(portFile) ? Number(readFileSync(portFile, 'utf8')) : 0;
  if (previous) {
    try {
      return await startAiStandIn({ port: previous });
    } catch {
      // Taken: a new port, and a rebuild of what names it.
    }
  }
  return startAiStandIn();
}

function run(command, args, options) {
  const result = spawnSync(command, args, { stdio: ['ignore', 'inherit', 'inherit'], ...options });
  if (result.status !== 0) throw new Error(`${command} ${args.join(' ')} failed (${result.status})`);
}

const standIn = await standInForBuild();
{
  const env = { ...process.env, ...standIn.env };
  mkdirSync(buildDir, { recursive: true });
  run('npx', ['vite', 'build', '--outDir', distDir, '--emptyOutDir', '--logLevel', 'error'], { cwd: join(repoRoot, 'web'), env });
  run('cmake', ['-S', repoRoot, '-B', buildDir, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=RelWithDebInfo', `-DQS_WEB_DIST=${distDir}`, '-DQS_STORE_TESTS=OFF'], {
    env,
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  run('cmake', ['--build', buildDir, '--target', 'quillstead'], { env, stdio: ['ignore', 'ignore', 'inherit'] });
  writeFileSync(portFile, String(standIn.port));
}

const KEY = 'sk-desktop-secret-7f3a9c1e5b';
const OWN_ORIGIN = 'app://quillstead';
const display = await startDisplay();
const dataHome = freshDataHome();
const ollamaLog = join(dataHome, 'ollama-calls.log');
const programEnv = {
  PATH: `${join(repoRoot, 'web', 'tests', 'stand-ins')}:${process.env.PATH}`,
  QS_OLLAMA_STANDIN_LOG: ollamaLog,
};
const logs = [];

async function waitFor(page, expression, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(expression).catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${expression}`);
    await sleep(100);
  }
}

async function until(condition, what, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const READY = "document.querySelector('main#main-content')?.dataset.bootstrap === 'ready'";
const click = (selector, text) =>
  `(() => { const el = [...document.querySelectorAll(${JSON.stringify(selector)})].find((e) => ${text ? `e.textContent.trim() === ${JSON.stringify(text)}` : 'true'}); if (!el) return false; el.click(); return true; })()`;

async function withProgram(fn) {
  const program = await startProgram({ display: display.display, dataHome, env: programEnv });
  try {
    const page = await connectPage(program.port);
    try {
      await fn(page, program);
    } finally {
      page.close();
    }
  } finally {
    await program.stop();
    logs.push(program.log);
  }
}

async function passWizard(page) {
  await waitFor(page, READY);
  await sleep(300);
  if (await page.evaluate("document.querySelector('.qs-wizard') !== null")) {
    await page.evaluate(click('.qs-wizard button', 'Continue'));
    await sleep(100);
    await page.evaluate(click('.qs-wizard button', 'Skip for now'));
    await waitFor(page, "document.querySelector('.qs-wizard') === null");
  }
}

/** Every file below `dir`, as bytes. */
function filesBelow(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return filesBelow(path);
    return entry.isFile() && statSync(path).size < 64 * 1024 * 1024 ? [path] : [];
  });
}

try {
  await runTests([
    [
      'a key kept in the secure values reaches the stand-in only in the headers, and its streamed answer reaches the chat from our own origin',
      () =>
        withProgram(async (page) => {
          await passWizard(page);
          await page.evaluate(`window.__QUILLSTEAD__.invoke('store_secure_value', { key: 'quillstead-ai-api-keys', value: ${JSON.stringify(JSON.stringify({ OpenRouter: KEY }))} })`);
          await page.evaluate("(window.__beforeReload = true)");
          // The page goes away under the evaluation; its answer never comes.
          // The reload may come before the answer does; the wait below is what counts.
          await page.evaluate("(localStorage.setItem('quillstead:tour:editor', 'done'), setTimeout(() => location.reload(), 0), true)").catch(() => null);
          await waitFor(page, `!window.__beforeReload && ${READY}`);
          await until(() => standIn.chatRequests('OpenRouter').some((r) => r.body?.messages?.at(-1)?.content === 'Hi'), 'the connection check');
          await page.evaluate("(window.dispatchEvent(new KeyboardEvent('keydown', { key: '2', code: 'Digit2', altKey: true, bubbles: true })), true)");
          await waitFor(page, "!!document.querySelector('#editor .novel-editor')?.getAttribute('data-scene-id')");
          if (!(await page.evaluate("!!document.querySelector('#editor .editor-right-panel:not(.is-hidden)')"))) await page.evaluate(click('#editor .editor-ai-btn'));
          await waitFor(page, "document.querySelector('#editor .ai-rail__dot')?.dataset.state === 'online'");
          await page.evaluate(click('#editor [role=tab]', 'Chat'));
          await waitFor(page, "!!document.querySelector('#editor .chat-input textarea')");
          standIn.enqueue('OpenRouter', { pieces: ['Salt ', 'and ', 'silence.'], delayMs: 150 });
          await page.evaluate(`(() => {
            const area = document.querySelector('#editor .chat-input textarea');
            Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(area, 'What does the harbour smell of?');
            area.dispatchEvent(new Event('input', { bubbles: true }));
            return true;
          })()`);
          await waitFor(page, "!document.querySelector('#editor .chat-send').disabled");
          await page.evaluate(click('#editor .chat-send'));
          await waitFor(page, "[...document.querySelectorAll('#editor .chat-message.is-ai .chat-message__text')].at(-1)?.textContent === 'Salt and silence.'");
          const request = standIn.chatRequests('OpenRouter').at(-1);
          assertEqual(request.headers.origin, OWN_ORIGIN, 'the request comes from our own origin');
          assertEqual(request.headers.authorization, `Bearer ${KEY}`);
          assert(request.body.messages.at(-1).content.includes('User: What does the harbour smell of?'), 'the message went out');
          const preflight = standIn.preflights.find((p) => p.path === '/api/v1/chat/completions');
          assert(preflight && preflight.origin === OWN_ORIGIN, `a CORS preflight from our origin: ${JSON.stringify(standIn.preflights)}`);
        }),
    ],
    [
      'the runner’s program runs only as the scope allows, and the policy admits the configured origins alone',
      () =>
        withProgram(async (page) => {
          await waitFor(page, READY);
          assertEqual(await page.evaluate("window.__QUILLSTEAD__.service('shell', 'execute', { program: 'ollama', args: ['pull', 'qwen2.5:14b'] })"), { code: 0 });
          const spawned = await page.evaluate("window.__QUILLSTEAD__.service('shell', 'spawn', { program: 'ollama', args: ['serve'] })");
          assert(Number.isInteger(spawned?.pid), `spawn answers the pid: ${JSON.stringify(spawned)}`);
          const refused = await page.evaluate("window.__QUILLSTEAD__.service('shell', 'execute', { program: 'sh', args: ['-c', 'id'] }).then(() => 'ran', (e) => String(e))");
          assertEqual(refused, 'program not allowed on the configured shell scope: sh');
          await until(() => existsSync(ollamaLog) && readFileSync(ollamaLog, 'utf8').includes('serve'), 'the runner started');
          assertEqual(readFileSync(ollamaLog, 'utf8'), 'pull\nqwen2.5:14b\n--\nserve\n--\n');
          const tags = await page.evaluate(`fetch(${JSON.stringify(`${standIn.origin}/api/tags`)}).then((r) => r.json()).then((b) => b.models.map((m) => m.name))`);
          assertEqual(tags, ['llama3.1:8b', 'qwen2.5:14b']);
          const elsewhere = await page.evaluate("fetch('http://127.0.0.1:9/api/tags').then(() => 'reached', () => 'blocked')");
          assertEqual(elsewhere, 'blocked');
        }),
    ],
    [
      'the key is in no file of the data directory and in no log line',
      async () => {
        const needles = [Buffer.from(KEY, 'utf8'), Buffer.from(KEY, 'utf16le')];
        const holding = filesBelow(dataHome).filter((path) => {
          const bytes = readFileSync(path);
          return needles.some((needle) => bytes.includes(needle));
        });
        assertEqual(holding, []);
        const lines = logs.join('\n').split('\n').filter((line) => line.includes(KEY));
        assertEqual(lines, []);
        assert(logs.join('').length > 0, 'the program wrote a log');
      },
    ],
  ]);
} finally {
  await standIn.close();
  display.stop();
  removeDir(dataHome);
}
