// The update flow in the real program under Xvfb, against a stand-in update
// server on 127.0.0.1. The program is the build's own (build/, made by
// scripts/build.sh) linked against a stand-in update source: the server's
// endpoint and a signing key made on the spot (quillstead_update_standin,
// which compiles only that source and the two program files). It runs,
// stripped as a release is, from a folder of its own that it may replace
// itself in. The next release is that same program announcing version
// 0.5.66, signed with the key; the tampered one differs from it by one byte.
//   node --experimental-websocket tests/desktop/update.test.mjs
import { createHash } from 'node:crypto';
import { spawnSync } from 'node:child_process';
import { chmodSync, copyFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const repoRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const buildDir = join(repoRoot, 'build');
const standinDir = join(buildDir, 'update-standin');
const keyDir = join(standinDir, 'signing-key');
const portFile = join(standinDir, 'port');
// Made once inside the desktop session (the script runs again there).
const installDir = join(tmpdir(), `qs-update-install-${process.pid}`);
const installed = join(installDir, 'quillstead');
process.env.QS_PROGRAM = installed;

const harness = await import('./harness.mjs');
const { assert, assertEqual, connectPage, dataHomes, inDesktopSession, removeDir, runTests, sleep, startDisplay, startProgram, waitFor } = harness;

await inDesktopSession();
mkdirSync(installDir, { recursive: true });

const RUNNING = '0.5.65';
const NEXT = '0.5.66';
const CHECK_PATH = (version) => `/v1/updates/stable/linux/${version}`;
const NOTES = '## Quicker saves\n<img src=x onerror="document.title=\'run\'">Notes stay text.';

// ---- the stand-in update server

const requests = [];
let served = null; // the package bytes the download answers with
let offer = null; // the release description, once the package is signed

const server = createServer(async (request, response) => {
  requests.push(request.url);
  if (request.url === CHECK_PATH(RUNNING) && offer) {
    response.writeHead(200, { 'Content-Type': 'application/json' });
    return response.end(JSON.stringify(offer));
  }
  if (request.url.startsWith('/v1/updates/')) {
    response.writeHead(204);
    return response.end();
  }
  if (request.url === `/packages/quillstead-${NEXT}` && served) {
    // In pieces with pauses, as a real download comes, so its progress shows;
    // one download is one package from start to end.
    const body = served;
    response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': body.length });
    const piece = Math.ceil(body.length / 120);
    for (let at = 0; at < body.length; at += piece) {
      if (!response.write(body.subarray(at, at + piece))) await new Promise((resolve) => response.once('drain', resolve));
      await sleep(25);
    }
    return response.end();
  }
  response.writeHead(404);
  response.end();
});

async function listen() {
  const previous = existsSync(portFile) ? Number(readFileSync(portFile, 'utf8')) : 0;
  for (const port of previous ? [previous, 0] : [0]) {
    try {
      await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', resolve);
      });
      return server.address().port;
    } catch {
      // Taken: another port, and a build that names it.
    }
  }
  throw new Error('the stand-in update server could not listen');
}

// ---- the build, the key and the packages

function run(command, args, options = {}) {
  const result = spawnSync(command, args, { stdio: ['ignore', 'ignore', 'inherit'], ...options });
  if (result.status !== 0) throw new Error(`${command} ${args.join(' ')} failed (${result.status})`);
  return result;
}

// Only the stand-in program's own settings change in the build's cache; the
// build's program, its tests and its default update source stay as they are.
function configure(port, publicKey) {
  const fresh = existsSync(join(buildDir, 'CMakeCache.txt')) ? [] : ['-G', 'Ninja', '-DCMAKE_BUILD_TYPE=RelWithDebInfo'];
  run('cmake', [
    '-S', repoRoot, '-B', buildDir, ...fresh,
    `-DQS_UPDATE_STANDIN_ENDPOINT=http://127.0.0.1:${port}/v1/updates/stable/{{target}}/{{current_version}}`,
    `-DQS_UPDATE_STANDIN_PUBKEY=${publicKey}`,
  ]);
}

const port = await listen();
mkdirSync(standinDir, { recursive: true });
const signTool = join(buildDir, 'qs_update_sign');
if (!existsSync(join(keyDir, 'public-key'))) {
  configure(port, '');
  run('cmake', ['--build', buildDir, '--target', 'qs_update_sign']);
  mkdirSync(keyDir, { recursive: true });
  run(signTool, ['keygen', keyDir]);
}
configure(port, readFileSync(join(keyDir, 'public-key'), 'utf8').trim());
run('cmake', ['--build', buildDir, '--target', 'quillstead_update_standin', 'qs_update_sign']);
writeFileSync(portFile, String(port));

// Without its debugging sections, as a release ships: a fifth of the size to download and check.
const stripped = join(standinDir, 'quillstead');
run('objcopy', ['--strip-debug', join(buildDir, 'quillstead_update_standin'), stripped]);
const current = readFileSync(stripped);
const next = Buffer.from(current);
// The next release: the same program, announcing the next version wherever it names its own.
let renamed = 0;
for (let at = next.indexOf(`${RUNNING}\0`); at !== -1; at = next.indexOf(`${RUNNING}\0`, at + 1)) {
  next.write(NEXT, at, 'latin1');
  renamed += 1;
}
assert(renamed > 0, 'the program names its version');
const packages = mkdtempSync(join(tmpdir(), 'qs-update-packages-'));
writeFileSync(join(packages, 'next'), next);
const signature = run(signTool, ['sign', keyDir, join(packages, 'next')], { stdio: ['ignore', 'pipe', 'inherit'] }).stdout.toString().trim();
const tampered = Buffer.from(next);
tampered[tampered.length - 100] ^= 0x20;
offer = { version: NEXT, notes: NOTES, pub_date: '2026-12-01T00:00:00Z', url: `http://127.0.0.1:${port}/packages/quillstead-${NEXT}`, signature, size: next.length };

copyFileSync(stripped, installed);
chmodSync(installed, 0o755);
cpSync(join(buildDir, 'webext'), join(installDir, 'webext'), { recursive: true });
const digest = (bytes) => createHash('sha256').update(bytes).digest('hex');
const installedDigest = () => digest(readFileSync(installed));

// ---- the program

const homes = dataHomes();
const display = await startDisplay();
const home = homes.fresh();
mkdirSync(join(home, 'com.quillstead.app'), { recursive: true });
writeFileSync(join(home, 'com.quillstead.app', 'app-settings.json'), JSON.stringify({ locale: 'en', localeSetByUser: true, onboardingComplete: true }));

const READY = "document.querySelector('main#main-content')?.dataset.bootstrap === 'ready'";
const button = (text) => `[...document.querySelectorAll('#settings button')].find((b) => b.textContent.trim() === ${JSON.stringify(text)})`;
// The lasting notice a failed download leaves beside the offer.
const FAILURE_NOTICE = "document.querySelector('#settings .settings-update [role=alert]')?.textContent ?? ''";

async function openAbout(page) {
  await page.evaluate(`window.dispatchEvent(new KeyboardEvent('keydown', { key: '8', code: 'Digit8', altKey: true, bubbles: true }))`);
  await waitFor(page, "!!document.querySelector('#settings nav.settings-nav')", 'the Settings page');
  await page.evaluate("[...document.querySelectorAll('#settings nav button')].find((b) => b.textContent === 'About').click()");
  await waitFor(page, `!!${button('Check for updates')}`, 'the About section');
}

const startupLines = (log) => (log.match(/\[startup\] setup\(\) reached in \d+ms/g) ?? []).length;
const session = {};

try {
  await runTests([
    [
      'a newer release is offered after start, with its notes as text; a tampered download is refused, nothing is replaced and the program keeps running',
      async () => {
        served = tampered;
        session.program = await startProgram({ display: display.display, dataHome: home });
        session.page = await connectPage(session.program.port);
        const page = session.page;
        await waitFor(page, READY, 'the frame to be ready', 60000);
        await waitFor(page, "!!document.querySelector('.nav-tab--update-available')", 'the offer after start');
        assert(requests.includes(CHECK_PATH(RUNNING)), 'the program asked for its own target and version');
        await openAbout(page);
        await waitFor(page, `document.body.textContent.includes('Update available — v${NEXT}')`, 'the offered version');
        assertEqual(await page.evaluate("document.querySelector('[aria-label=Changelog]').textContent"), NOTES, 'the notes, as text');
        assertEqual(await page.evaluate("document.querySelectorAll('#settings img').length"), 0, 'no markup from the notes');

        const before = installedDigest();
        // Every toast as it appears: one lasts 4 s, which a poll on a loaded machine can miss.
        await page.evaluate(`(() => {
          window.__toasts = [];
          new MutationObserver(() => {
            for (const t of document.querySelectorAll('.toast-host .toast')) {
              const entry = [t.querySelector('.toast-title')?.textContent, t.querySelector('.toast-description')?.textContent ?? ''];
              if (!window.__toasts.some((e) => e[0] === entry[0] && e[1] === entry[1])) window.__toasts.push(entry);
            }
          }).observe(document.body, { subtree: true, childList: true });
          return true;
        })()`);
        await page.evaluate(`${button('Download & install update')}.click()`);
        // The whole package comes before its signature can be checked: on a loaded machine that takes a while.
        await waitFor(page, `${FAILURE_NOTICE}.startsWith('Update failed')`, 'the refusal in About', 600000);
        const reason = 'Nothing was installed: the signature does not match the update package.';
        assertEqual(await page.evaluate(FAILURE_NOTICE), `Update failed ${reason}`, 'the lasting notice, in words');
        assertEqual(
          JSON.stringify(await page.evaluate("window.__toasts.filter((e) => e[0] === 'Update failed')")),
          JSON.stringify([['Update failed', reason]]),
          'the toast, in words',
        );
        assertEqual(installedDigest(), before, 'the program file is untouched');
        assertEqual(readdirSync(installDir).sort(), ['quillstead', 'webext'], 'nothing is left beside the program');
        // Still running, and the offer is still there to try again.
        await waitFor(page, `!!${button('Download & install update')}`, 'the offer kept');
        assertEqual(await page.evaluate("window.__QUILLSTEAD__.service('app', 'version')"), RUNNING, 'the running version');
        assert(session.program.child.exitCode === null, 'the program is still running');
      },
    ],
    [
      'the signed release downloads with its progress, is installed, and the restarted program is the new version',
      async () => {
        const { page, program } = session;
        assert(page, 'the program of the first test');
        served = next;
        await page.evaluate(`(() => {
          window.__seen = [];
          const read = () => {
            const b = [...document.querySelectorAll('#settings button')].find((e) => /^Downloading \\d+%$/.test(e.textContent.trim()));
            const p = b ? Number(b.textContent.match(/\\d+/)[0]) : null;
            if (p !== null && window.__seen.at(-1) !== p) window.__seen.push(p);
          };
          new MutationObserver(read).observe(document.body, { subtree: true, childList: true, characterData: true });
          return true;
        })()`);
        await page.evaluate(`${button('Download & install update')}.click()`);
        await waitFor(page, `!!${button('Restart to apply update')}`, 'the install', 600000);
        assertEqual(await page.evaluate(FAILURE_NOTICE), '', 'the earlier refusal is gone once the next try succeeds');
        const seen = await page.evaluate('window.__seen');
        assert(seen.some((p) => p > 0 && p < 100), `the figure moved through the download: ${JSON.stringify(seen)}`);
        assert(seen.every((p, i) => p >= 0 && p <= 100 && (i === 0 || p >= seen[i - 1])), `the figure only rises, within 0–100: ${JSON.stringify(seen)}`);
        assertEqual(installedDigest(), digest(next), 'the program file is the signed release');
        assertEqual(readdirSync(installDir).sort(), ['quillstead', 'webext'], 'nothing is left beside the program');

        const starts = startupLines(program.log);
        // The page may be gone before its answer is: the wait below is what counts.
        await Promise.race([page.evaluate(`${button('Restart to apply update')}.click(), true`).catch(() => null), sleep(5000)]);
        page.close();
        session.page = null;
        const deadline = Date.now() + 60000;
        while (startupLines(program.log) === starts) {
          assert(program.child.exitCode === null, `the program ended instead of starting again:\n${program.log}`);
          assert(Date.now() < deadline, 'the program did not start again');
          await sleep(100);
        }
        const restarted = await connectPage(program.port, 'app://quillstead/', 60000);
        session.page = restarted;
        await waitFor(restarted, READY, 'the restarted frame', 60000);
        // The same process, now running the installed file.
        assertEqual(digest(readFileSync(`/proc/${program.child.pid}/exe`)), digest(next), 'the restarted program runs the signed release');
        assertEqual(await restarted.evaluate("window.__QUILLSTEAD__.service('app', 'version')"), NEXT, 'the restarted program reports');
      },
    ],
  ]);
} finally {
  session.page?.close();
  if (session.program) await session.program.stop();
  display.stop();
  server.close();
  homes.removeAll();
  removeDir(installDir);
  removeDir(packages);
}
