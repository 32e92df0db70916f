// Analytics benchmark in Debian's chromium against the production build: the
// analytics page of a 200,000-word, 300-scene project. Measures the time from
// opening the page to its first figures and to its whole analysis, and the
// longest block of the window's thread meanwhile (target: none over 50 ms),
// with the analysis in its worker and, forced, in slices on the page.
// Floors from the same run: a bare page parsing the project's stored scene
// texts (the same bytes) with one JSON.parse, a bare idle page, and the same
// page for the tutorial project (about 700 words): what showing the page costs
// whatever the manuscript's size.
// With --desktop, the same visits in the real program under Xvfb (WebKitGTK:
// no long-task list there, the timer gap is the measure).
// Build first: cd web && npx vite build (and ./scripts/build.sh for --desktop).
// Run: node bench/analytics-bench.mjs [--visits=N] [--dist=DIR]
//      node --experimental-websocket bench/analytics-bench.mjs --desktop [--visits=N]
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, serve } from '../web/tests/e2e/harness-server.mjs';

const distArg = process.argv.find((arg) => arg.startsWith('--dist='));
const distDir = distArg ? resolve(distArg.slice('--dist='.length)) : join(fileURLToPath(new URL('.', import.meta.url)), '..', 'dist');
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);
const visitsArg = process.argv.find((arg) => arg.startsWith('--visits='));
const VISITS = visitsArg ? Number(visitsArg.slice('--visits='.length)) : 5;
const TARGET_MS = 50;
// --modes=worker leaves out the slower run without a worker (while looking into one of them).
const modesArg = process.argv.find((arg) => arg.startsWith('--modes='));
const MODES = modesArg ? modesArg.slice('--modes='.length).split(',') : ['worker', 'slices'];
const profileArg = process.argv.find((arg) => arg.startsWith('--profile='));
const profileDir = profileArg ? resolve(profileArg.slice('--profile='.length)) : null;

/** A deterministic stream of numbers in [0, 1). */
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

/** Prose with a writer's spread: common words, a long tail of rarer ones, dialogue and punctuation. */
function benchProject() {
  const projectId = 'bench-analytics';
  const next = random(7);
  const common = 'the a and of to in was he she it that his her with as had for on at but said they not from by one all were we there what so when up out into back then'.split(' ');
  const syllables = ['ka', 'lo', 'ren', 'mi', 'sta', 'vel', 'dor', 'an', 'the', 'qui', 'mar', 'os', 'ly', 'ber', 'tin'];
  const rare = Array.from({ length: 4000 }, () => Array.from({ length: 2 + Math.floor(next() * 3) }, () => syllables[Math.floor(next() * syllables.length)]).join(''));
  const word = () => (next() < 0.45 ? common[Math.floor(next() * common.length)] : rare[Math.floor(next() ** 2 * rare.length)]);
  const ends = ['.', '.', '.', '!', '?', '…', '.'];
  const sentence = (n) => {
    const words = Array.from({ length: n }, word);
    words[0] = words[0][0].toUpperCase() + words[0].slice(1);
    const text = `${words.join(' ')}${ends[Math.floor(next() * ends.length)]}`;
    return next() < 0.2 ? `"${text}" — ${word()} ${word()}.` : text;
  };
  const scenes = [];
  const records = [];
  const chapters = Array.from({ length: 30 }, (_, c) => ({ id: `bench-ch-${c}`, projectId, title: `Chapter ${c + 1}`, order: c + 1, updatedAt: '2026-01-01T00:00:00.000Z' }));
  let total = 0;
  for (let s = 0; s < 300; s += 1) {
    const target = Math.round(200000 / 300);
    const content = [];
    let count = 0;
    for (let p = 0; count < target; p += 1) {
      const sentences = [];
      for (let filled = 0; filled < 90 && count < target; ) {
        const n = Math.min(target - count, 5 + Math.floor(next() * 20));
        sentences.push(sentence(n));
        filled += n;
        count += n;
      }
      content.push({ type: 'paragraph', attrs: { pid: `p${s}x${p}`.slice(0, 8).padEnd(8, '0') }, content: [{ type: 'text', text: sentences.join(' ') }] });
    }
    total += count;
    const id = `bench-scene-${s}`;
    const statuses = ['idea', 'draft', 'revision', 'final'];
    scenes.push({ id, chapterId: chapters[Math.floor(s / 10)].id, title: `Scene ${s + 1}`, status: statuses[s % 4], wordCount: count, pov: '', act: 1 + Math.floor(s / 100), tags: [], tension: Math.round(next() * 100), synopsis: '', order: s % 10 });
    records.push({ id, title: `Scene ${s + 1}`, wordCount: count, updatedAt: '2026-01-01T00:00:00.000Z', content: JSON.stringify({ type: 'doc', content }) });
  }
  const day = 24 * 60 * 60 * 1000;
  const sessions = Array.from({ length: 90 }, (_, i) => ({ id: `bench-session-${i}`, projectId, date: new Date(Date.now() - i * day).toISOString().slice(0, 10), words: 500 + i, duration: 30 }));
  const project = { id: projectId, title: 'Bench novel', genre: '', emoji: '📘', cover: '', words: total, chapters: 30, progress: 0, updatedAt: '2026-01-01T00:00:00.000Z' };
  return { projectId, total, domains: { projects: [project], chapters, scenes, 'scene-records': records, sessions } };
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const fmt = (n) => (Number.isFinite(n) ? n.toFixed(1) : 'n/a');

/**
 * Starts watching the window's thread: a timer that re-arms itself notes the
 * longest gap between two of its runs (the longest block, plus the timer's own
 * few milliseconds), and the long-task observer lists every task over 50 ms.
 */
function watchThread() {
  window.__qsWatch = { maxGap: 0, longTasks: [], gaps: [], running: true };
  const watch = window.__qsWatch;
  let last = performance.now();
  const tick = () => {
    const now = performance.now();
    watch.maxGap = Math.max(watch.maxGap, now - last);
    if (now - last > 20) watch.gaps.push([last, now - last]);
    last = now;
    if (watch.running) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  watch.observer = new PerformanceObserver((list) => list.getEntries().forEach((e) => watch.longTasks.push(e.duration)));
  // WebKit has no long-task entries: there the timer gap alone tells.
  if (PerformanceObserver.supportedEntryTypes?.includes('longtask')) watch.observer.observe({ type: 'longtask' });
}

function stopWatching() {
  const watch = window.__qsWatch;
  watch.running = false;
  watch.observer.disconnect();
  // The blocks once the page's first figures were drawn: what is left after showing the page itself.
  const shownAt = window.__qsVisitShownAt ?? Infinity;
  const afterShown = Math.max(0, ...watch.gaps.filter(([from]) => from >= shownAt).map(([, length]) => length));
  return { maxGap: watch.maxGap, longTasks: watch.longTasks, afterShown };
}

/**
 * Visits start from the editor: the dashboard, always mounted, redraws its own
 * chart whenever it is hidden or shown, and that is no work of this page.
 */
async function leaveForEditor(page) {
  await page.keyboard.press('Alt+2');
  await page.waitForSelector('#editor:not([hidden]) .novel-editor', { timeout: 60000 });
  await page.evaluate(() => new Promise((done) => setTimeout(done, 300)));
}

async function visit(page) {
  await page.evaluate(watchThread);
  const times = await page.evaluate(async () => {
    // Each finished analysis leaves an `analyticsDataFetch` measure: the visit's own is the next one.
    const measures = () => performance.getEntriesByName('analyticsDataFetch').length;
    const before = measures();
    window.__qsVisitShownAt = undefined;
    performance.mark('qs-bench-visit-start');
    const start = performance.now();
    const until = (test) => new Promise((done) => {
      const check = () => (test() ? done(performance.now() - start) : requestAnimationFrame(check));
      check();
    });
    window.dispatchEvent(new KeyboardEvent('keydown', { key: '6', code: 'Digit6', altKey: true, bubbles: true }));
    const first = await until(() => document.querySelector('#analytics:not([hidden]) .analytics .stat-card'));
    // Once the frame that drew them has passed: the showing of the page itself lies before.
    requestAnimationFrame(() => setTimeout(() => (window.__qsVisitShownAt = performance.now()), 0));
    const all = await until(
      () => measures() > before && document.querySelector('#analytics .analytics-readability-section:not([hidden] *)') && !document.querySelector('#analytics .analytics[data-analysing]'),
    );
    return { first, all };
  });
  // Two frames after the last figure: the charts of the analysis are drawn.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const thread = await page.evaluate(stopWatching);
  await page.evaluate(() => performance.mark('qs-bench-visit-end'));
  return { ...times, ...thread };
}

/** With --profile=DIR, each visit's CPU profile goes to DIR/<mode>-visit<n>.cpuprofile (open it in DevTools). */
async function profiled(page, name, run) {
  if (!profileDir) return run();
  if (process.env.QS_BENCH_TRACE) {
    mkdirSync(profileDir, { recursive: true });
    await page.context().browser().startTracing(page, { path: join(profileDir, `${name}.trace.json`), categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'blink.user_timing', ...(process.env.QS_BENCH_TRACE === 'js' ? ['disabled-by-default-v8.cpu_profiler'] : [])] });
    try {
      return await run();
    } finally {
      await page.context().browser().stopTracing();
    }
  }
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  try {
    return await run();
  } finally {
    const { profile } = await cdp.send('Profiler.stop');
    mkdirSync(profileDir, { recursive: true });
    writeFileSync(join(profileDir, `${name}.cpuprofile`), JSON.stringify(profile));
    await cdp.detach();
  }
}

/**
 * The window's tasks during a visit as the engine's trace has them, by the
 * thread time each took: on a loaded machine a task's wall time also counts
 * the time its thread waited for a core, which the timer gap and the
 * long-task list cannot tell from the page's own work.
 */
async function withTaskTimes(page, run) {
  const browser = page.context().browser();
  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing'] });
  let result;
  try {
    result = await run();
  } finally {
    const buffer = await browser.stopTracing();
    const events = JSON.parse(buffer.toString('utf8')).traceEvents;
    const names = new Map(events.filter((e) => e.ph === 'M' && e.name === 'thread_name').map((e) => [`${e.pid}:${e.tid}`, e.args.name]));
    const mark = (name) => events.find((e) => e.name === name);
    const start = mark('qs-bench-visit-start');
    const end = mark('qs-bench-visit-end');
    const main = start ? `${start.pid}:${start.tid}` : null;
    const tasks = events.filter(
      (e) => e.ph === 'X' && `${e.pid}:${e.tid}` === main && names.get(main) === 'CrRendererMain' && (e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask') && e.ts >= start.ts && e.ts <= (end?.ts ?? Infinity),
    );
    const cpu = tasks.map((e) => (e.tdur ?? e.dur) / 1000);
    if (result) result.taskCpu = { longest: Math.max(0, ...cpu), over: cpu.filter((ms) => ms > TARGET_MS).length };
  }
  return result;
}

/** A mode is the project (the bench project, or null for the tutorial project of a fresh start) and where the analysis runs. */
async function runMode(browser, url, mode, seed, name = mode) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  await context.addInitScript(
    ([id, stores, noWorker]) => {
      if (noWorker) Object.defineProperty(window, 'Worker', { value: undefined });
      if (localStorage.getItem('quillstead:bench-seeded')) return;
      if (!id) {
        localStorage.setItem('quillstead:app-settings', JSON.stringify({ onboardingComplete: true }));
        localStorage.setItem('quillstead:bench-seeded', '1');
        return;
      }
      for (const [domain, data] of Object.entries(stores)) {
        localStorage.setItem(`quillstead:db:${domain}`, JSON.stringify({ schemaVersion: 1, savedAt: new Date().toISOString(), data }));
      }
      localStorage.setItem('quillstead:lastProject', id);
      localStorage.setItem('quillstead:app-settings', JSON.stringify({ onboardingComplete: true }));
      localStorage.setItem('quillstead:bench-seeded', '1');
    },
    [seed?.projectId ?? null, seed?.domains ?? null, mode === 'slices'],
  );
  const page = await context.newPage();
  const workers = [];
  page.on('worker', (worker) => workers.push(worker.url()));
  await page.goto(url);
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 60000 });
  await leaveForEditor(page);
  const results = [];
  for (let i = 0; i < VISITS; i += 1) {
    results.push(await profiled(page, `${name}-visit${i + 1}`, () => (profileDir ? visit(page) : withTaskTimes(page, () => visit(page)))));
    await leaveForEditor(page);
  }
  const words = await page.evaluate(() => document.querySelector('#analytics .stat-card .stat-value')?.textContent);
  await context.close();
  return { results, workers: workers.filter((w) => w.includes('analysis.worker')).length, words };
}

/** The floors: one JSON.parse of the stored scene texts on a bare page, and the idle thread. */
async function floors(browser, seed) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.setContent('<p>bare</p>');
  const json = JSON.stringify({ schemaVersion: 1, savedAt: '', data: seed.domains['scene-records'] });
  const parse = await page.evaluate(async (text) => {
    const runs = [];
    for (let i = 0; i < 5; i += 1) {
      const start = performance.now();
      JSON.parse(text);
      runs.push(performance.now() - start);
      await new Promise((r) => setTimeout(r, 50));
    }
    return runs.sort((a, b) => a - b)[2];
  }, json);
  await page.evaluate(watchThread);
  await page.waitForTimeout(1500);
  const idle = await page.evaluate(stopWatching);
  await context.close();
  return { parse, idleGap: idle.maxGap, bytes: json.length };
}

// Pieces of 200 KB never reach the page; 50 KB go over in well under a second.
const SEED_PIECE_CHARS = 50_000;

/** The inspector answers nothing to a message it dropped: a step that hangs ends the run instead. */
function within(promise, ms, what) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`no answer in ${ms} ms: ${what}`)), ms)))]).finally(() => clearTimeout(timer));
}

/** Seeds the stored domains, then ends the program at once so nothing of its own is written over them. */
async function seedDesktop(harness, display, dataHome, domains, projectId) {
  const program = await harness.startProgram({ display, dataHome });
  try {
    const page = await harness.connectPage(program.port);
    try {
      await waitIn(harness, page, "document.querySelector('main#main-content')?.dataset.bootstrap === 'ready'");
      // The inspector drops a message of megabytes: each stored domain goes over in pieces first.
      await page.evaluate('(window.__qsSeed = {}, true)');
      for (const [domain, data] of Object.entries(domains)) {
        const stored = JSON.stringify({ schemaVersion: 1, savedAt: new Date().toISOString(), data });
        for (let from = 0; from < stored.length; from += SEED_PIECE_CHARS) {
          const piece = JSON.stringify(stored.slice(from, from + SEED_PIECE_CHARS));
          await within(page.evaluate(`(window.__qsSeed[${JSON.stringify(domain)}] = (window.__qsSeed[${JSON.stringify(domain)}] ?? '') + ${piece}, true)`), 60000, `a piece of ${domain}`);
        }
      }
      await within(page.evaluate(`(() => {
        for (const [domain, stored] of Object.entries(window.__qsSeed)) localStorage.setItem('quillstead:db:' + domain, stored);
        delete window.__qsSeed;
        localStorage.setItem('quillstead:lastProject', ${JSON.stringify(projectId)});
        localStorage.setItem('quillstead:app-settings', JSON.stringify({ onboardingComplete: true }));
        return true;
      })()`), 60000, 'storing the seed');
      // Written through: the program's storage keeps every write at once.
      await harness.sleep(1000);
    } finally {
      page.close();
    }
  } finally {
    program.child.kill('SIGKILL');
    await program.exit;
  }
}

async function waitIn(harness, page, expression, timeoutMs = 120000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if (await page.evaluate(expression).catch(() => false)) return;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${expression}`);
    await harness.sleep(50);
  }
}

/** One visit in the desktop program: the same steps as in Chromium, driven through the inspector. */
async function desktopVisit(harness, page) {
  await page.evaluate(`(${watchThread.toString()})()`);
  await page.evaluate(`(() => {
    window.__qsVisit = null;
    window.__qsVisitShownAt = undefined;
    const measures = () => performance.getEntriesByName('analyticsDataFetch').length;
    const before = measures();
    const start = performance.now();
    const until = (test) => new Promise((done) => { const check = () => (test() ? done(performance.now() - start) : requestAnimationFrame(check)); check(); });
    window.dispatchEvent(new KeyboardEvent('keydown', { key: '6', code: 'Digit6', altKey: true, bubbles: true }));
    (async () => {
      const first = await until(() => document.querySelector('#analytics:not([hidden]) .analytics .stat-card'));
      requestAnimationFrame(() => setTimeout(() => (window.__qsVisitShownAt = performance.now()), 0));
      const all = await until(() => measures() > before && document.querySelector('#analytics .analytics-readability-section:not([hidden] *)') && !document.querySelector('#analytics .analytics[data-analysing]'));
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      window.__qsVisit = { first, all };
    })();
    return true;
  })()`);
  await waitIn(harness, page, 'window.__qsVisit !== null');
  const times = await page.evaluate('window.__qsVisit');
  const thread = await page.evaluate(`(${stopWatching.toString()})()`);
  await page.evaluate("window.dispatchEvent(new KeyboardEvent('keydown', { key: '2', code: 'Digit2', altKey: true, bubbles: true })), true");
  await waitIn(harness, page, "!!document.querySelector('#editor:not([hidden]) .novel-editor')");
  await harness.sleep(300);
  return { ...times, ...thread };
}

async function desktopBench() {
  const harness = await import('../tests/desktop/harness.mjs');
  if (!existsSync(harness.programPath)) throw new Error(`no program at ${harness.programPath}: run ./scripts/build.sh`);
  await harness.inDesktopSession();
  const seed = benchProject();
  const display = await harness.startDisplay();
  const dataHome = harness.freshDataHome();
  try {
    await seedDesktop(harness, display.display, dataHome, seed.domains, seed.projectId);
    console.error('analytics bench: the project is stored; starting the program on it');
    const program = await harness.startProgram({ display: display.display, dataHome });
    try {
      const page = await harness.connectPage(program.port);
      try {
        await waitIn(harness, page, "document.querySelector('main#main-content')?.dataset.bootstrap === 'ready'");
        await page.evaluate("window.dispatchEvent(new KeyboardEvent('keydown', { key: '2', code: 'Digit2', altKey: true, bubbles: true })), true");
        await waitIn(harness, page, "!!document.querySelector('#editor:not([hidden]) .novel-editor')");
        const parse = await page.evaluate(`(() => {
          // The scene texts, one key per record.
          const texts = Object.keys(localStorage).filter((k) => k.startsWith('quillstead:db:scene-records/')).map((k) => localStorage.getItem(k));
          const runs = [];
          for (let i = 0; i < 5; i += 1) { const start = performance.now(); for (const text of texts) JSON.parse(text); runs.push(performance.now() - start); }
          return runs.sort((a, b) => a - b)[2];
        })()`);
        // The idle floor once the editor has settled after being shown.
        await harness.sleep(3000);
        await page.evaluate(`(${watchThread.toString()})()`);
        await harness.sleep(1500);
        const idle = await page.evaluate(`(${stopWatching.toString()})()`);
        // The page starts its analysis worker on the first visit: count the starts and any failure to load it.
        await page.evaluate(`(() => {
          const Original = window.Worker;
          window.__qsWorkers = { started: 0, failed: 0 };
          if (typeof Original !== 'function') return true;
          window.Worker = class extends Original {
            constructor(...args) {
              super(...args);
              window.__qsWorkers.started += 1;
              this.addEventListener('error', () => (window.__qsWorkers.failed += 1));
            }
          };
          return true;
        })()`);
        const results = [];
        for (let i = 0; i < VISITS; i += 1) results.push(await desktopVisit(harness, page));
        const words = await page.evaluate("document.querySelector('#analytics .stat-card .stat-value')?.textContent");
        const workers = await page.evaluate('window.__qsWorkers');
        const gap = Math.max(...results.map((r) => r.maxGap));
        console.log(`analytics bench: ${seed.total.toLocaleString('en')} words in 300 scenes, ${VISITS} visits, the desktop program (WebKitGTK)`);
        console.log(`floors: JSON.parse of the stored scene texts in the idle window ${fmt(parse)} ms; idle window longest timer gap ${fmt(idle.maxGap)} ms`);
        results.forEach((r, i) => console.log(`  visit ${i + 1}: first ${fmt(r.first)} ms, all ${fmt(r.all)} ms, longest gap ${fmt(r.maxGap)} ms, after the first figures were drawn ${fmt(r.afterShown)} ms`));
        console.log(`total words shown ${words}; analysis worker: ${workers.started} start(s), ${workers.failed} failed to load${workers.failed || !workers.started ? ' (analysed in slices on the page)' : ''}`);
        console.log(`first figures: median ${fmt(median(results.map((r) => r.first)))} ms (${fmt(median(results.map((r) => r.first)) / parse)}x the JSON.parse floor); whole analysis: median ${fmt(median(results.map((r) => r.all)))} ms`);
        console.log(`longest block of the window's thread: ${fmt(gap)} ms timer gap (${fmt(gap / idle.maxGap)}x the idle floor); target < ${TARGET_MS} ms: ${gap < TARGET_MS ? 'met' : 'MISSED'}`);
        const afterShown = Math.max(...results.map((r) => r.afterShown));
        console.log(`  of which once the first figures were on screen and drawn (the analysis and the charts, not the showing of the page): ${fmt(afterShown)} ms; target < ${TARGET_MS} ms: ${afterShown < TARGET_MS ? 'met' : 'MISSED'}`);
      } finally {
        page.close();
      }
    } finally {
      await program.stop();
    }
  } finally {
    display.stop();
    harness.removeDir(dataHome);
  }
}

if (process.argv.includes('--desktop')) {
  await desktopBench();
  process.exit(0);
}

const seed = benchProject();
const server = await serve(distDir);
const browser = await launchChromium();
try {
  const floor = await floors(browser, seed);
  console.log(`analytics bench: ${seed.total.toLocaleString('en')} words in 300 scenes, ${VISITS} visits per mode, Chromium`);
  const small = await runMode(browser, server.url, 'worker', null, 'tutorial');
  const smallLongest = Math.max(0, ...small.results.flatMap((r) => r.longTasks));
  const smallGap = Math.max(...small.results.map((r) => r.maxGap));
  const smallCpu = Math.max(0, ...small.results.map((r) => r.taskCpu?.longest ?? 0));
  console.log(`floors: bare-page JSON.parse of the same ${(floor.bytes / 1e6).toFixed(1)} MB of scene texts ${fmt(floor.parse)} ms; idle bare page longest timer gap ${fmt(floor.idleGap)} ms`);
  console.log(`        the same page for the tutorial project (${small.words} words): first figures median ${fmt(median(small.results.map((r) => r.first)))} ms, longest timer gap ${fmt(smallGap)} ms, longest task ${fmt(smallLongest)} ms (its own thread time: longest ${fmt(smallCpu)} ms)`);
  for (const mode of MODES) {
    const { results, workers, words } = await runMode(browser, server.url, mode, seed);
    const first = median(results.map((r) => r.first));
    const all = median(results.map((r) => r.all));
    const gap = Math.max(...results.map((r) => r.maxGap));
    const longTasks = results.flatMap((r) => r.longTasks);
    const longest = longTasks.length ? Math.max(...longTasks) : 0;
    console.log(`${mode === 'worker' ? 'in the worker' : 'in slices on the page (no worker)'}: ${workers} worker start(s), total words shown ${words}`);
    if (process.env.QS_BENCH_VERBOSE) {
      results.forEach((r, i) => console.log(`  visit ${i + 1}: first ${fmt(r.first)} ms, all ${fmt(r.all)} ms, longest gap ${fmt(r.maxGap)} ms, long tasks [${r.longTasks.map(fmt).join(', ')}], longest task's thread time ${fmt(r.taskCpu?.longest)} ms`));
    }
    console.log(`  first figures: median ${fmt(first)} ms (${fmt(first / floor.parse)}x the JSON.parse floor); whole analysis: median ${fmt(all)} ms (${fmt(all / floor.parse)}x)`);
    console.log(`  longest block of the window's thread: ${fmt(gap)} ms timer gap (${fmt(gap / floor.idleGap)}x the idle floor, ${fmt(gap / smallGap)}x the tutorial project's); target < ${TARGET_MS} ms: ${gap < TARGET_MS ? 'met' : 'MISSED'}`);
    const afterShown = Math.max(...results.map((r) => r.afterShown));
    console.log(`    of which once the first figures were drawn: ${fmt(afterShown)} ms`);
    const cpuLongest = Math.max(0, ...results.map((r) => r.taskCpu?.longest ?? 0));
    const cpuOver = results.reduce((sum, r) => sum + (r.taskCpu?.over ?? 0), 0);
    console.log(`  tasks by their own thread time (the trace's): longest ${fmt(cpuLongest)} ms (${fmt(cpuLongest / Math.max(1, smallCpu))}x the tutorial project's), ${cpuOver} over ${TARGET_MS} ms; target: ${cpuOver === 0 ? 'met' : 'MISSED'}`);
    console.log(`  long tasks over 50 ms: ${longTasks.length}${longTasks.length ? `, longest ${fmt(longest)} ms (${fmt(longest / Math.max(1, smallLongest))}x the tutorial project's longest)` : ''}`);
  }
} finally {
  await browser.close();
  await server.close();
}
