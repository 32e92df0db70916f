// Start-up benchmark: launches the real program N times under Xvfb and
// reports the median milliseconds from process start to the start-up line and
// to the first page script, beside a bare WebKitGTK page loaded the same way.
//   node --experimental-websocket bench/startup.mjs [runs]
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { connectPage, freePort, freshDataHome, inDesktopSession, removeDir, repoRoot, sleep, startDisplay } from '../tests/desktop/harness.mjs';

await inDesktopSession();

const runs = Number(process.argv[2] ?? 7);
const program = join(repoRoot, 'build', 'quillstead');
const bare = join(repoRoot, 'build', 'bench_bare_webview');

async function once(binary, urlPrefix, display) {
  const port = await freePort();
  const dataHome = freshDataHome();
  const spawnedAt = Date.now();
  const child = spawn(binary, [], {
    env: { ...process.env, DISPLAY: display, XDG_DATA_HOME: dataHome, WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}`, NO_AT_BRIDGE: '1' },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let log = '';
  let setupAt = null;
  child.stderr.on('data', (d) => {
    log += d;
    if (setupAt === null && /\[startup\] setup\(\) reached/.test(log)) setupAt = Date.now();
  });
  try {
    const page = await connectPage(port, urlPrefix);
    let script = null;
    for (let i = 0; i < 100 && script === null; i++) {
      script = await page.evaluate(
        "(() => { const m = performance.getEntriesByName('qs:first-script')[0]; return m ? performance.timeOrigin + m.startTime : null; })()",
      );
      if (script === null) await sleep(50);
    }
    page.close();
    return { setup: setupAt - spawnedAt, script: script - spawnedAt };
  } finally {
    child.kill('SIGKILL');
    await sleep(200);
    removeDir(dataHome);
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};

const display = await startDisplay();
try {
  const results = { quillstead: [], bare: [] };
  for (let i = 0; i < runs; i++) {
    results.quillstead.push(await once(program, 'app://quillstead/', display.display));
    results.bare.push(await once(bare, 'http://bare.localhost/', display.display));
  }
  const row = (name) => ({
    name,
    setupMs: median(results[name].map((r) => r.setup)),
    firstScriptMs: Math.round(median(results[name].map((r) => r.script))),
  });
  const q = row('quillstead');
  const b = row('bare');
  console.log(`runs: ${runs}`);
  console.table([q, b]);
  console.log(`first page script: ${(q.firstScriptMs / b.firstScriptMs).toFixed(2)}x the bare page (target: within 1.3x)`);
} finally {
  display.stop();
}
