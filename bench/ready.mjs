// Launch-to-ready benchmark: starts the real program N times under Xvfb and
// reports the median milliseconds from process start to the bootstrap's
// `ready` (and to the first page drawn after it), with an empty profile and
// with a 200,000-word project, beside the bare WebKitGTK page's first script
// (the floor of bench/startup.mjs). Both run inside a D-Bus session with an
// unlocked keyring, as on a desktop.
//   node --experimental-websocket bench/ready.mjs [runs]
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { connectPage, freePort, freshDataHome, inDesktopSession, removeDir, repoRoot, sleep, startDisplay, startProgram } from '../tests/desktop/harness.mjs';

await inDesktopSession();

const runs = Number(process.argv[2] ?? 5);
const program = join(repoRoot, 'build', 'quillstead');
const bare = join(repoRoot, 'build', 'bench_bare_webview');
// Launch to ready within 1.3x the bare page's first script, the first page drawn within 1.5x.
const READY_TARGET = 1.3;
const FIRST_PAGE_TARGET = 1.5;

const MARK_AT = (name) =>
  `(() => { const m = performance.getEntriesByName(${JSON.stringify(name)})[0]; return m ? performance.timeOrigin + m.startTime : null; })()`;

/** Milliseconds from process start to each mark, in the order given. */
async function once(binary, urlPrefix, marks, display, dataHome) {
  const port = await freePort();
  const spawnedAt = Date.now();
  const child = spawn(binary, [], {
    env: { ...process.env, DISPLAY: display, XDG_DATA_HOME: dataHome, WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}`, NO_AT_BRIDGE: '1' },
    stdio: ['ignore', 'ignore', 'ignore'],
    // A group of its own, so the web and network processes go with it and
    // never run on into the next measurement.
    detached: true,
  });
  try {
    const page = await connectPage(port, urlPrefix, 60000);
    const times = [];
    for (const mark of marks) {
      let at = null;
      for (let i = 0; i < 600 && at === null; i++) {
        at = await page.evaluate(MARK_AT(mark));
        if (at === null) await sleep(25);
      }
      if (at === null) throw new Error(`${binary} never set ${mark}`);
      times.push(at - spawnedAt);
    }
    page.close();
    return times;
  } finally {
    await killGroup(child.pid);
  }
}

async function killGroup(pid) {
  const alive = () => {
    try {
      process.kill(-pid, 0);
      return true;
    } catch {
      return false;
    }
  };
  try {
    process.kill(-pid, 'SIGKILL');
  } catch {
    // already gone
  }
  for (let i = 0; i < 100 && alive(); i++) await sleep(20);
  await sleep(100);
}

/**
 * A profile holding one project of 400 scenes of 500 words, 200,000 words in
 * all. It is seeded in the older layout (each domain's whole list under one
 * key); one more start, not measured, moves the scenes and their texts to a
 * key per scene, so the measured starts read the layout a writer's profile has.
 */
async function largeProfile(display) {
  const dataHome = freshDataHome();
  const started = await startProgram({ display, dataHome });
  const page = await connectPage(started.port);
  for (let i = 0; i < 300; i++) {
    if ((await page.evaluate("document.querySelector('main#main-content')?.dataset.bootstrap")) === 'ready') break;
    await sleep(100);
  }
  const words = await page.evaluate(`(() => {
    const now = new Date().toISOString();
    const envelope = (data) => JSON.stringify({ schemaVersion: 1, savedAt: now, data });
    const projectId = 'bench-large';
    const chapters = [], scenes = [], records = [];
    const vocabulary = 'the fog rose from the river as she walked along marrow street carrying a lamp and a letter'.split(' ');
    let total = 0;
    for (let c = 0; c < 40; c++) {
      chapters.push({ id: 'bench-ch-' + c, projectId, title: 'Chapter ' + (c + 1), order: c, updatedAt: now });
      for (let s = 0; s < 10; s++) {
        const id = 'bench-sc-' + c + '-' + s;
        const paragraphs = [];
        for (let p = 0; p < 10; p++) {
          const text = Array.from({ length: 50 }, (_, w) => vocabulary[(c * 7 + s * 3 + p + w) % vocabulary.length]).join(' ');
          paragraphs.push({ type: 'paragraph', content: [{ type: 'text', text }] });
        }
        total += 500;
        scenes.push({ id, chapterId: 'bench-ch-' + c, title: 'Scene ' + (s + 1), status: 'draft', wordCount: 500, pov: '', act: 1, tags: [], tension: 5, synopsis: '', order: s });
        records.push({ id, title: 'Scene ' + (s + 1), wordCount: 500, updatedAt: now, content: JSON.stringify({ type: 'doc', content: paragraphs }) });
      }
    }
    const project = { id: projectId, title: 'Large Manuscript', genre: 'Fantasy', emoji: '📚', cover: '', words: total, chapters: chapters.length, progress: 50, updatedAt: now };
    localStorage.setItem('quillstead:db:projects', envelope([project]));
    localStorage.setItem('quillstead:db:chapters', envelope(chapters));
    localStorage.setItem('quillstead:db:scenes', envelope(scenes));
    localStorage.setItem('quillstead:db:scene-records', envelope(records));
    localStorage.setItem('quillstead:lastProject', projectId);
    return total;
  })()`);
  // Close through the window so the page writes and the storage is complete on disk.
  void page.evaluate("window.__QUILLSTEAD__.service('window', 'close')").catch(() => null);
  await Promise.race([started.exit, sleep(8000)]);
  page.close();
  await started.stop();
  await migrateProfile(display, dataHome);
  return { dataHome, words };
}

/** Starts the program once over the seeded profile: its start moves the per-record domains to their keys. */
async function migrateProfile(display, dataHome) {
  const started = await startProgram({ display, dataHome });
  const page = await connectPage(started.port);
  const LAYOUT = `(() => {
    const keys = Array.from({ length: localStorage.length }, (_, i) => localStorage.key(i));
    const per = (d) => keys.filter((k) => k.startsWith('quillstead:db:' + d + '/')).length;
    return JSON.stringify({ scenes: per('scenes'), records: per('scene-records'), whole: keys.filter((k) => k === 'quillstead:db:scenes' || k === 'quillstead:db:scene-records').length });
  })()`;
  let layout = null;
  for (let i = 0; i < 300; i++) {
    if ((await page.evaluate("document.querySelector('main#main-content')?.dataset.bootstrap")) === 'ready') {
      layout = JSON.parse(await page.evaluate(LAYOUT));
      // The scene texts are read at their first use; the scenes at the start.
      if (layout.whole === 0 || (layout.scenes >= 400 && i > 50)) break;
    }
    await sleep(100);
  }
  void page.evaluate("window.__QUILLSTEAD__.service('window', 'close')").catch(() => null);
  await Promise.race([started.exit, sleep(8000)]);
  page.close();
  await started.stop();
  if (!layout || layout.scenes < 400) throw new Error(`the seeded scenes were not moved to a key each: ${JSON.stringify(layout)}`);
  console.log(`profile migrated at its first start: ${layout.scenes} scene keys, ${layout.records} scene-text keys, ${layout.whole} whole-list keys left`);
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};

const display = await startDisplay();
const homes = [];
try {
  const large = await largeProfile(display.display);
  homes.push(large.dataHome);
  const results = { empty: [], large: [], bare: [], emptyPage: [], largePage: [] };
  const PROGRAM_MARKS = ['qs:ready', 'qs:first-page'];
  const cases = {
    empty: async () => {
      const home = freshDataHome();
      homes.push(home);
      const [ready, page] = await once(program, 'app://quillstead/', PROGRAM_MARKS, display.display, home);
      results.empty.push(ready);
      results.emptyPage.push(page);
    },
    large: async () => {
      const [ready, page] = await once(program, 'app://quillstead/', PROGRAM_MARKS, display.display, large.dataHome);
      results.large.push(ready);
      results.largePage.push(page);
    },
    bare: async () => {
      const home = freshDataHome();
      homes.push(home);
      results.bare.push((await once(bare, 'http://bare.localhost/', ['qs:first-script'], display.display, home))[0]);
    },
  };
  const order = Object.keys(cases);
  for (let i = 0; i < runs; i++) {
    // Each round starts with another case, so none always runs first or last.
    for (let k = 0; k < order.length; k++) await cases[order[(i + k) % order.length]]();
  }
  const floor = median(results.bare);
  const rows = [
    { case: 'bare WebKitGTK page (first script)', medianMs: Math.round(floor) },
    { case: 'Quillstead, empty profile (ready)', medianMs: Math.round(median(results.empty)) },
    { case: `Quillstead, ${large.words.toLocaleString('en')}-word project (ready)`, medianMs: Math.round(median(results.large)) },
    { case: 'Quillstead, empty profile (first page drawn)', medianMs: Math.round(median(results.emptyPage)) },
    { case: 'Quillstead, large project (first page drawn)', medianMs: Math.round(median(results.largePage)) },
  ];
  console.log(`runs: ${runs}`);
  if (process.env.QS_BENCH_VERBOSE) console.log(JSON.stringify(results));
  console.table(rows);
  // Each round starts the three one after another; the ratio within a round
  // is less moved by a machine whose speed drifts between rounds.
  const paired = (list) => median(list.map((ms, i) => ms / results.bare[i]));
  const measures = [
    ['empty profile, ready', results.empty, READY_TARGET],
    ['large project, ready', results.large, READY_TARGET],
    ['empty profile, first page drawn', results.emptyPage, FIRST_PAGE_TARGET],
    ['large project, first page drawn', results.largePage, FIRST_PAGE_TARGET],
  ];
  for (const [name, list, target] of measures) {
    const ratio = median(list) / floor;
    console.log(`${name}: ${ratio.toFixed(2)}x the bare page, ${paired(list).toFixed(2)}x as the median of per-round ratios (target: within ${target}x) — ${ratio <= target ? 'met' : 'not met'}`);
  }
} finally {
  display.stop();
  for (const home of homes) removeDir(home);
}
