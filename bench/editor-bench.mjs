// Editor benchmark in Debian's chromium against the production build:
// keystroke-to-paint latency (p50, p95) typing into the 10,000-word scene of
// the 200,000-word bench manuscript (bench/benchProject.mjs), beside the same
// keys typed into a bare contenteditable holding the same text in the same
// run; time to open a scene; autosave cost.
// Targets: p95 under 16 ms and within 1.5x the bare contenteditable; scene open under 100 ms.
// The desktop program's figure is bench/editor-bench-desktop.mjs.
// Build first: cd web && npx vite build. Run: node bench/editor-bench.mjs [--crdt=0|1] [--dist=DIR] [--keys=N] [--opens=N]
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, serve } from '../web/tests/e2e/harness-server.mjs';
import { bareEditableScript, benchDomains, quantile, skipWelcome } from './benchProject.mjs';

const distArg = process.argv.find((arg) => arg.startsWith('--dist='));
const distDir = distArg ? resolve(distArg.slice('--dist='.length)) : join(fileURLToPath(new URL('.', import.meta.url)), '..', 'dist');
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);
const crdt = process.argv.includes('--crdt=0') ? '0' : '1';
const profileArg = process.argv.find((arg) => arg.startsWith('--profile='));
const profileDir = profileArg ? resolve(profileArg.slice('--profile='.length)) : null;
const numberArg = (name, fallback) => Number(process.argv.find((arg) => arg.startsWith(`--${name}=`))?.slice(name.length + 3) ?? fallback);
const KEYSTROKES = numberArg('keys', 200);
const OPENS = numberArg('opens', 20);

/** With --profile=DIR, each phase's CPU profile goes to DIR/<phase>.cpuprofile (open it in DevTools). */
async function profiled(page, phase, run) {
  if (!profileDir) return run();
  if (process.env.QS_BENCH_TRACE) {
    mkdirSync(profileDir, { recursive: true });
    await page.context().browser().startTracing(page, { path: join(profileDir, `${phase}-crdt${crdt}.trace.json`), categories: ['devtools.timeline', 'blink.user_timing', ...(process.env.QS_BENCH_TRACE === 'invalidation' ? ['disabled-by-default-devtools.timeline.invalidationTracking'] : [])] });
    try {
      return await run();
    } finally {
      await page.context().browser().stopTracing();
    }
  }
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
  try {
    return await run();
  } finally {
    const { profile } = await cdp.send('Profiler.stop');
    mkdirSync(profileDir, { recursive: true });
    writeFileSync(join(profileDir, `${phase}-crdt${crdt}.cpuprofile`), JSON.stringify(profile));
    await cdp.detach();
  }
}

const server = await serve(distDir);
const browser = await launchChromium();
try {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const { projectId, domains } = benchDomains();
  await context.addInitScript(
    ([id, stores, sync]) => {
      if (localStorage.getItem('quillstead:bench-seeded')) return;
      for (const [domain, data] of Object.entries(stores)) {
        localStorage.setItem(`quillstead:db:${domain}`, JSON.stringify({ schemaVersion: 1, savedAt: new Date().toISOString(), data }));
      }
      localStorage.setItem('quillstead:lastProject', id);
      localStorage.setItem(`quillstead:lastScene:${id}`, 'bench-scene-1');
      localStorage.setItem('qs_crdt_sync', sync);
      localStorage.setItem('quillstead:bench-seeded', '1');
    },
    [projectId, domains, crdt],
  );
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 30000 });
  await skipWelcome(page);
  // QS_BENCH_CSS tries a style rule before it goes into the stylesheets.
  if (process.env.QS_BENCH_CSS) await page.addStyleTag({ content: process.env.QS_BENCH_CSS });
  await page.keyboard.press('Alt+2');
  await page.waitForSelector('#editor .novel-editor .ProseMirror', { timeout: 15000 });

  // Scene open: click in the tree until the editor shows that scene.
  const opens = [];
  await profiled(page, 'open', async () => {
  for (let i = 0; i < OPENS; i += 1) {
    const target = i % 2 === 0 ? 'bench-scene-0' : `bench-scene-${2 + i}`;
    const title = target === 'bench-scene-0' ? 'Scene 1' : `Scene ${3 + i}`;
    const ms = await page.evaluate(async ([sceneId, sceneTitle]) => {
      const row = [...document.querySelectorAll('#editor .structure-scene')].find((el) => el.textContent?.trim().startsWith(sceneTitle + '×') || el.querySelector('.structure-scene-title')?.textContent === sceneTitle);
      if (!row) return NaN;
      const start = performance.now();
      row.click();
      await new Promise((resolve) => {
        const check = () => (document.querySelector('#editor .novel-editor')?.getAttribute('data-scene-id') === sceneId ? resolve() : requestAnimationFrame(check));
        check();
      });
      await new Promise((r) => requestAnimationFrame(() => r()));
      return performance.now() - start;
    }, [target, title]);
    opens.push(ms);
  }
  });

  // Keystroke to paint in the 10,000-word scene (open last, at even i = 0... ensure it is open).
  await page.evaluate(() => {
    const row = [...document.querySelectorAll('#editor .structure-scene-title')].find((el) => el.textContent === 'Scene 1');
    row?.click();
  });
  await page.waitForFunction(() => document.querySelector('#editor .novel-editor')?.getAttribute('data-scene-id') === 'bench-scene-0');
  await page.locator('#editor .novel-editor .ProseMirror').click();
  await page.keyboard.press('Control+End');
  await page.evaluate(() => {
    window.__qsLatencies = [];
    window.addEventListener('keydown', () => {
      const start = performance.now();
      requestAnimationFrame(() => setTimeout(() => window.__qsLatencies.push(performance.now() - start), 0));
    }, true);
  });
  await profiled(page, 'type', async () => {
    for (let i = 0; i < KEYSTROKES; i += 1) {
      await page.keyboard.type(i % 6 === 5 ? ' ' : 'x');
      await page.waitForTimeout(15);
    }
  });
  const latencies = await page.evaluate(() => window.__qsLatencies);
  if (process.env.QS_BENCH_KEYS) console.log(latencies.map((ms, i) => `${i % 6 === 5 ? '_' : 'x'}${ms.toFixed(0)}`).join(' '));

  // Autosave cost: the longest task around the 5000 ms save.
  await page.evaluate(() => {
    window.__qsLongTasks = [];
    new PerformanceObserver((list) => list.getEntries().forEach((e) => window.__qsLongTasks.push(e.duration))).observe({ type: 'longtask' });
  });
  await profiled(page, 'autosave', () => page.waitForTimeout(6000));
  const longTasks = await page.evaluate(() => window.__qsLongTasks);

  // The floor of this measure on this machine: the same keys typed into a bare
  // contenteditable of the same size, no application. Waiting for the next
  // frame alone puts its p95 near one frame.
  const bare = await context.newPage();
  await bare.evaluate(bareEditableScript());
  await bare.click('[contenteditable]');
  await bare.keyboard.press('Control+End');
  await bare.evaluate(() => {
    window.__qsLatencies = [];
    window.addEventListener('keydown', () => {
      const start = performance.now();
      requestAnimationFrame(() => setTimeout(() => window.__qsLatencies.push(performance.now() - start), 0));
    }, true);
  });
  for (let i = 0; i < KEYSTROKES; i += 1) {
    await bare.keyboard.type(i % 6 === 5 ? ' ' : 'x');
    await bare.waitForTimeout(15);
  }
  const floor = await bare.evaluate(() => window.__qsLatencies);

  const fmt = (n) => (Number.isFinite(n) ? n.toFixed(1) : 'n/a');
  console.log(`editor bench (CRDT ${crdt === '1' ? 'on' : 'off'})`);
  console.log(`keystroke-to-paint: p50 ${fmt(quantile(latencies, 0.5))} ms, p95 ${fmt(quantile(latencies, 0.95))} ms (target p95 < 16 ms, ${latencies.length} keys)`);
  console.log(`  floor (bare contenteditable, same text and keys): p50 ${fmt(quantile(floor, 0.5))} ms, p95 ${fmt(quantile(floor, 0.95))} ms`);
  console.log(`p95 ratio: ${(quantile(latencies, 0.95) / quantile(floor, 0.95)).toFixed(2)}x the bare contenteditable (target: within 1.5x, and p95 under 16 ms)`);
  console.log(`scene open: p50 ${fmt(quantile(opens, 0.5))} ms, max ${fmt(Math.max(...opens))} ms (target < 100 ms)`);
  console.log(`autosave: longest task ${fmt(longTasks.length ? Math.max(...longTasks) : 0)} ms, ${longTasks.length} long tasks`);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
