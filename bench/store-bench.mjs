// A save of one edited scene in a 200,000-word and a 1,000,000-word project,
// through the persistence engine in Debian's chromium (the harness build):
// the characters the flush writes against the size of that scene's record
// (the floor: a save cannot write less than the record itself), and the time
// from the save to the record being stored at both sizes, with their ratio
// (1 when a save does not grow with the manuscript). Chromium keeps about
// 5 million characters of local storage per origin, less than a
// 1,000,000-word manuscript, so both sizes also run over a store kept in the
// page's memory (as the desktop program's store has no such bound); the
// 200,000-word project runs over Chromium's own local storage too.
// Run: node bench/store-bench.mjs  (from /work/main)
import { buildHarness, launchChromium, serve } from '../web/tests/e2e/harness-server.mjs';
import { benchDomains } from './benchProject.mjs';

const RUNS = 21;
const SIZES = [
  { label: '200,000 words', chapters: 40, totalWords: 200_000 },
  { label: '1,000,000 words', chapters: 200, totalWords: 1_000_000 },
];
const projectOptions = (size) => ({ chapters: size.chapters, scenesPerChapter: 5, totalWords: size.totalWords, bigSceneWords: 10_000 });

/**
 * Before the page starts: local storage replaced by a store in the page's
 * memory, holding the project in the older whole-list layout.
 */
function memoryStoreScript([source, options]) {
  const items = new Map();
  const store = {
    get length() {
      return items.size;
    },
    key: (i) => [...items.keys()][i] ?? null,
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => void items.set(String(key), String(value)),
    removeItem: (key) => void items.delete(key),
    clear: () => items.clear(),
  };
  Object.defineProperty(window, 'localStorage', { value: store, configurable: true });
  const { domains } = new Function(`return (${source})`)()(options);
  const savedAt = new Date().toISOString();
  for (const [domain, data] of Object.entries(domains)) store.setItem(`quillstead:db:${domain}`, JSON.stringify({ schemaVersion: 1, savedAt, data }));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** Stores the project in the older whole-list layout; the page's next start moves it to its keys. */
async function seed(page, size) {
  await page.evaluate(
    ([source, options]) => {
      localStorage.clear();
      const { words, domains } = new Function(`return (${source})`)()(options);
      const savedAt = new Date().toISOString();
      for (const [domain, data] of Object.entries(domains)) localStorage.setItem(`quillstead:db:${domain}`, JSON.stringify({ schemaVersion: 1, savedAt, data }));
      window.__benchWords = words;
      return words;
    },
    [benchDomains.toString(), projectOptions(size)],
  );
}

/** One save: a scene's record replaced by its edited copy, flushed; what was written and how long it took. */
function saveOnce([run, direct]) {
  const records = window.qs.memory()['scene-records'];
  // A regular scene (not the big first one), a different one each run.
  const index = 1 + (run % (records.length - 1));
  const target = records[index];
  const next = { ...target, content: target.content.replace('"text":"', `"text":"edit ${run} `), updatedAt: new Date().toISOString() };
  const list = records.slice();
  list[index] = next;
  // Chromium's own store is counted on its prototype; the memory store on itself.
  const owner = localStorage instanceof Storage ? Storage.prototype : localStorage;
  const realSetItem = owner.setItem;
  let written = 0;
  let recordWritten = 0;
  owner.setItem = function (key, value) {
    written += String(value).length;
    if (key.startsWith('quillstead:db:scene-records')) recordWritten += String(value).length;
    return realSetItem.call(this, key, value);
  };
  const started = performance.now();
  window.qs.edit('scene-records', list);
  // The engine's own write, without the flush lock and the tasks around it.
  const flushed = direct ? Promise.resolve(window.qs.timedFlushNow()) : window.qs.flush();
  return flushed.then((outcome) => {
    const ms = direct ? outcome.ms : performance.now() - started;
    owner.setItem = realSetItem;
    const stored = localStorage.getItem(`quillstead:db:scene-records/${next.id}`) ?? '';
    return { ok: outcome.ok && stored.includes(`edit ${run} `), ms, written, recordWritten, recordChars: JSON.stringify(next).length, scenes: records.length };
  });
}

async function measure(browser, url, size, store) {
  const context = await browser.newContext();
  if (store === 'memory') await context.addInitScript(memoryStoreScript, [benchDomains.toString(), projectOptions(size)]);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.qs !== undefined);
  if (store === 'chromium') {
    await seed(page, size);
    // The start reads the old layout and gives every record its own key.
    await page.reload();
    await page.waitForFunction(() => window.qs !== undefined);
  }
  const layout = await page.evaluate(() => ({
    recordKeys: Array.from({ length: localStorage.length }, (_, i) => localStorage.key(i)).filter((k) => k.startsWith('quillstead:db:scene-records/')).length,
    oldKey: localStorage.getItem('quillstead:db:scene-records') !== null,
  }));
  if (layout.oldKey) throw new Error('the old whole-list key was not migrated');
  const saves = [];
  const direct = [];
  for (let run = 0; run < RUNS; run += 1) {
    const result = await page.evaluate(saveOnce, [run, false]);
    if (!result.ok) throw new Error(`save ${run} was not stored`);
    saves.push(result);
    const write = await page.evaluate(saveOnce, [RUNS + run, true]);
    if (!write.ok) throw new Error(`write ${run} was not stored`);
    direct.push(write.ms);
  }
  await context.close();
  return { size, store, layout, saves, direct };
}

async function main() {
  await buildHarness();
  const server = await serve();
  const browser = await launchChromium();
  try {
    const results = [await measure(browser, server.url, SIZES[0], 'chromium')];
    for (const size of SIZES) results.push(await measure(browser, server.url, size, 'memory'));
    for (const { size, store, layout, saves, direct } of results) {
      const chars = median(saves.map((s) => s.recordWritten / s.recordChars));
      const all = median(saves.map((s) => s.written / s.recordChars));
      const record = median(saves.map((s) => s.recordChars));
      console.log(`${size.label} (${saves[0].scenes} scenes, ${layout.recordKeys} record keys), ${store === 'memory' ? 'store in page memory' : "Chromium's local storage"}:`);
      console.log(`  characters written per save: ${median(saves.map((s) => s.recordWritten))} of the scene texts (${median(saves.map((s) => s.written))} with the journal) against a record of ${record}: ratio ${chars.toFixed(3)} (${all.toFixed(3)} with the journal); floor 1.000`);
      console.log(`  save to stored: median ${median(saves.map((s) => s.ms)).toFixed(3)} ms (min ${Math.min(...saves.map((s) => s.ms)).toFixed(3)}, max ${Math.max(...saves.map((s) => s.ms)).toFixed(3)}) over ${RUNS} saves`);
      console.log(`  the engine's write alone (no flush lock): median ${median(direct).toFixed(3)} ms (min ${Math.min(...direct).toFixed(3)})`);
    }
    const [small, large] = results.slice(1).map((r) => median(r.saves.map((s) => s.ms)));
    console.log(`save-to-stored time, 1,000,000 against 200,000 words (same store): ratio ${(large / small).toFixed(2)} (1.00 when a save does not grow with the manuscript)`);
    const [smallWrite, largeWrite] = results.slice(1).map((r) => median(r.direct));
    console.log(`the engine's write alone, 1,000,000 against 200,000 words: ratio ${(largeWrite / smallWrite).toFixed(2)}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
