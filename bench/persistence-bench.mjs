// Flush of `scenes` and `scene-records` after one scene of a 200,000-word,
// 300-scene project changed, and loadAllDomains of that project, in Debian's
// chromium against the production harness build. Targets: flush < 50 ms,
// load < 100 ms. Run: node bench/persistence-bench.mjs  (from /work/main)
import { buildHarness, launchChromium, serve } from '../web/tests/e2e/harness-server.mjs';

const RUNS = 15;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  await buildHarness();
  const server = await serve();
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.qs !== undefined);

    const setup = await page.evaluate(() => {
      const WORDS = 200_000;
      const SCENES = 300;
      const vocabulary = 'the of and a to in was her that she it he his with as had for on at by but not from they were said'.split(' ');
      let seed = 7;
      const word = () => vocabulary[(seed = (seed * 1103515245 + 12345) % 2 ** 31) % vocabulary.length];
      const perScene = Math.ceil(WORDS / SCENES);
      const scenes = [];
      const records = [];
      for (let i = 0; i < SCENES; i += 1) {
        const paragraphs = [];
        for (let w = 0; w < perScene; w += 60) {
          const text = Array.from({ length: Math.min(60, perScene - w) }, word).join(' ');
          paragraphs.push({ type: 'paragraph', attrs: { pid: `p${i}-${w}` }, content: [{ type: 'text', text }] });
        }
        const id = `scene-bench-${i}`;
        scenes.push({ id, chapterId: `chapter-${Math.floor(i / 10)}`, projectId: 'project-bench', title: `Scene ${i + 1}`, order: i, status: 'draft', wordCount: perScene });
        records.push({ id, projectId: 'project-bench', title: `Scene ${i + 1}`, content: JSON.stringify({ type: 'doc', content: paragraphs }), wordCount: perScene, updatedAt: new Date().toISOString() });
      }
      window.qs.edit('scenes', scenes);
      window.qs.edit('scene-records', records);
      return window.qs.flush().then((r) => ({ ok: r.ok, words: perScene * SCENES, scenes: SCENES }));
    });
    if (!setup.ok) throw new Error('initial write failed');

    const flushes = [];
    let bytes = null;
    for (let run = 0; run < RUNS; run += 1) {
      const result = await page.evaluate(async (n) => {
        const records = window.qs.memory()['scene-records'];
        const scenes = window.qs.memory().scenes;
        // Replaced, never changed in place, as the data functions do.
        const target = records[n % records.length];
        records[n % records.length] = { ...target, content: target.content.replace('"text":"', `"text":"edit ${n} `), updatedAt: new Date().toISOString() };
        const scene = scenes[n % scenes.length];
        scenes[n % scenes.length] = { ...scene, wordCount: scene.wordCount + 2 };
        window.qs.touch('scenes');
        window.qs.touch('scene-records');
        const started = performance.now();
        const outcome = await window.qs.flush();
        const ms = performance.now() - started;
        // The scenes and their texts are stored one key per record: the changed scene's keys are all that is written of them.
        const texts = [`quillstead:db:scenes/${scene.id}`, `quillstead:db:scene-records/${target.id}`].map((k) => localStorage.getItem(k));
        const utf8 = texts.reduce((sum, t) => sum + new TextEncoder().encode(t).length, 0);
        return { ms, ok: outcome.ok, utf8, chars: texts.reduce((s, t) => s + t.length, 0) };
      }, run);
      if (!result.ok) throw new Error('flush failed');
      flushes.push(result.ms);
      bytes = result;
    }

    const loads = [];
    for (let run = 0; run < RUNS; run += 1) loads.push(await page.evaluate(() => window.qs.timedLoad()));

    const flushMs = median(flushes);
    const loadMs = median(loads);
    console.log(`project: ${setup.words} words in ${setup.scenes} scenes`);
    console.log(`flush scenes+scene-records after one scene changed: median ${flushMs.toFixed(2)} ms (min ${Math.min(...flushes).toFixed(2)}, max ${Math.max(...flushes).toFixed(2)}) over ${RUNS} runs; target < 50 ms`);
    console.log(`bytes written per flush: ${bytes.utf8} (UTF-8), ${bytes.chars} characters`);
    console.log(`loadAllDomains: median ${loadMs.toFixed(2)} ms (min ${Math.min(...loads).toFixed(2)}, max ${Math.max(...loads).toFixed(2)}); target < 100 ms`);
    console.log(`result: flush ${flushMs < 50 ? 'within' : 'OVER'} target, load ${loadMs < 100 ? 'within' : 'OVER'} target`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
