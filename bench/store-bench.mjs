// A save of one edited scene in a 200,000-word and a 1,000,000-word project,
// through the persistence engine in Debian's chromium (the harness build).
// The save is what the editor's save of a scene changes (dbSaveScene): the
// scene's text record replaced, with a new updatedAt and word count, and the
// scene's metadata replaced with that word count; both domains are stored a
// key per scene. Measured: the characters the flush writes against the floor
// (the two changed records' own texts: a save cannot write less), and the time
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

/**
 * One save as the editor's (dbSaveScene): a scene's text record replaced by
 * its edited copy (two words more, a new updatedAt) and the scene's metadata
 * by a copy with the new word count, then flushed; what was written and how long it took.
 */
function saveOnce([run, direct]) {
  const records = window.qs.memory()['scene-records'];
  const scenes = window.qs.memory().scenes;
  // A regular scene (not the big first one), a different one each run.
  const index = 1 + (run % (records.length - 1));
  const target = records[index];
  const wordCount = target.wordCount + 2;
  const next = { ...target, content: target.content.replace('"text":"', `"text":"edit ${run} `), wordCount, updatedAt: new Date().toISOString() };
  const list = records.slice();
  list[index] = next;
  const sceneIndex = scenes.findIndex((s) => s.id === target.id);
  const nextScene = { ...scenes[sceneIndex], wordCount };
  const sceneList = scenes.slice();
  sceneList[sceneIndex] = nextScene;
  // Chromium's own store is counted on its prototype; the memory store on itself.
  const owner = localStorage instanceof Storage ? Storage.prototype : localStorage;
  const realSetItem = owner.setItem;
  let written = 0;
  let recordWritten = 0;
  let sceneWritten = 0;
  const keys = [];
  owner.setItem = function (key, value) {
    written += String(value).length;
    keys.push(key);
    if (key.startsWith('quillstead:db:scene-records')) recordWritten += String(value).length;
    else if (key === 'quillstead:db:scenes' || key.startsWith('quillstead:db:scenes/')) sceneWritten += String(value).length;
    return realSetItem.call(this, key, value);
  };
  const started = performance.now();
  window.qs.edit('scene-records', list);
  window.qs.edit('scenes', sceneList);
  // The engine's own write, without the flush lock and the tasks around it.
  const flushed = direct ? Promise.resolve(window.qs.timedFlushNow()) : window.qs.flush();
  return flushed.then((outcome) => {
    const ms = direct ? outcome.ms : performance.now() - started;
    owner.setItem = realSetItem;
    const stored = localStorage.getItem(`quillstead:db:scene-records/${next.id}`) ?? '';
    const storedScene = localStorage.getItem(`quillstead:db:scenes/${nextScene.id}`) ?? '';
    return {
      ok: outcome.ok && stored.includes(`edit ${run} `) && storedScene.includes(`"wordCount":${wordCount}`),
      ms,
      written,
      recordWritten,
      sceneWritten,
      keys,
      recordChars: JSON.stringify(next).length,
      sceneChars: JSON.stringify(nextScene).length,
      scenes: records.length,
    };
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
  const layout = await page.evaluate(() => {
    const keys = Array.from({ length: localStorage.length }, (_, i) => localStorage.key(i));
    return {
      recordKeys: keys.filter((k) => k.startsWith('quillstead:db:scene-records/')).length,
      sceneKeys: keys.filter((k) => k.startsWith('quillstead:db:scenes/')).length,
      oldKey: localStorage.getItem('quillstead:db:scene-records') !== null || localStorage.getItem('quillstead:db:scenes') !== null,
    };
  });
  if (layout.oldKey) throw new Error('an old whole-list key was not migrated');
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
      const floorOf = (s) => s.recordChars + s.sceneChars;
      const chars = median(saves.map((s) => (s.recordWritten + s.sceneWritten) / floorOf(s)));
      const all = median(saves.map((s) => s.written / floorOf(s)));
      const keysPerSave = [...new Set(saves.map((s) => s.keys.filter((k) => k.startsWith('quillstead:db:')).length))].join('/');
      console.log(`${size.label} (${saves[0].scenes} scenes; ${layout.sceneKeys} scene keys, ${layout.recordKeys} scene-text keys), ${store === 'memory' ? 'store in page memory' : "Chromium's local storage"}:`);
      console.log(
        `  characters written per save: ${median(saves.map((s) => s.recordWritten + s.sceneWritten))} (scene text ${median(saves.map((s) => s.recordWritten))}, scene metadata ${median(saves.map((s) => s.sceneWritten))}; ${median(saves.map((s) => s.written))} with the journal) in ${keysPerSave} domain keys` +
          ` against a floor of ${median(saves.map(floorOf))} (the two changed records: text ${median(saves.map((s) => s.recordChars))}, metadata ${median(saves.map((s) => s.sceneChars))}): ratio ${chars.toFixed(3)} (${all.toFixed(3)} with the journal); floor 1.000`,
      );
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
