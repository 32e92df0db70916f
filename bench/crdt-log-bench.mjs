// What a keystroke costs the store in CRDT mode, in Debian's chromium against
// the production build: typing into the 10,000-word scene of the 200,000-word
// bench manuscript (bench/benchProject.mjs), every local-storage call the
// page makes on that scene's document keys is recorded. The floor is the
// keystroke's own update (the logged value): a keystroke should write about
// that, read nothing that is already logged, and leave the full state to the
// pauses (or to a log grown long).
// Build first: cd web && npx vite build. Run: node bench/crdt-log-bench.mjs [--dist=DIR] [--keys=N]
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, serve } from '../web/tests/e2e/harness-server.mjs';
import { BENCH_PROJECT_ID, BIG_SCENE_ID, median, seedScript, skipWelcome } from './benchProject.mjs';

const distArg = process.argv.find((arg) => arg.startsWith('--dist='));
const distDir = distArg ? resolve(distArg.slice('--dist='.length)) : join(fileURLToPath(new URL('.', import.meta.url)), '..', 'dist');
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);
const KEYS = Number(process.argv.find((arg) => arg.startsWith('--keys='))?.slice('--keys='.length) ?? 150);
const DOC_PREFIX = `quillstead:crdt:${BENCH_PROJECT_ID}:scene:${BIG_SCENE_ID}`;

const server = await serve(distDir);
const browser = await launchChromium();
try {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  await context.addInitScript(`if (!localStorage.getItem('quillstead:bench-seeded')) { ${seedScript(BIG_SCENE_ID, '1')}; localStorage.setItem('quillstead:bench-seeded', '1'); }`);
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 60000 });
  await skipWelcome(page);
  await page.keyboard.press('Alt+2');
  await page.waitForFunction((id) => document.querySelector('#editor .novel-editor')?.getAttribute('data-scene-id') === id, BIG_SCENE_ID, { timeout: 60000 });
  await page.locator('#editor .novel-editor .ProseMirror').click();
  await page.keyboard.press('Control+End');
  // Let the scene's load settle (its first full state and any compaction), then record.
  await page.waitForTimeout(2500);
  await page.evaluate((prefix) => {
    const calls = [];
    window.__qsStoreCalls = calls;
    window.__qsKey = 0;
    window.addEventListener('keydown', () => (window.__qsKey += 1), true);
    const proto = Storage.prototype;
    const { getItem, setItem } = proto;
    proto.getItem = function (key) {
      if (String(key).startsWith(prefix)) calls.push({ key: window.__qsKey, op: 'read', name: String(key), stack: new Error().stack.split('\n').slice(2, 7).join(' | ') });
      return getItem.call(this, key);
    };
    proto.setItem = function (key, value) {
      if (String(key).startsWith(prefix)) calls.push({ key: window.__qsKey, op: 'write', name: String(key), value: String(value).length, chars: String(key).length + String(value).length });
      return setItem.call(this, key, value);
    };
  }, DOC_PREFIX);
  for (let i = 0; i < KEYS; i += 1) {
    await page.keyboard.type(i % 6 === 5 ? ' ' : 'x');
    await page.waitForTimeout(30);
  }
  // The pause after typing writes the full state once.
  await page.waitForTimeout(2000);
  const calls = await page.evaluate(() => window.__qsStoreCalls);
  const stateKey = DOC_PREFIX;
  const logWrites = calls.filter((c) => c.op === 'write' && c.name.startsWith(`${stateKey}#updates`));
  const stateWrites = calls.filter((c) => c.op === 'write' && c.name === stateKey);
  const logReads = calls.filter((c) => c.op === 'read' && c.name.startsWith(`${stateKey}#updates`));
  const perKey = median(logWrites.map((c) => c.chars));
  const update = median(logWrites.map((c) => c.value));
  const stateChars = stateWrites.reduce((sum, c) => sum + c.chars, 0);
  if (process.env.QS_BENCH_READS) console.log(logReads.slice(0, 3));
  console.log(`CRDT log bench (Chromium, 10,000-word scene of a 200,000-word project, ${KEYS} keys 30 ms apart)`);
  console.log(`per keystroke: ${perKey} characters written (key and value) against its ${update}-character update = ${(perKey / update).toFixed(2)}x the floor (the value alone: 1.00x)`);
  const readsWhileTyping = logReads.filter((c) => c.key < KEYS).length;
  console.log(`logged updates: ${logWrites.length} writes for ${KEYS} keys; reads of logged updates between keystrokes: ${readsWhileTyping}, by the compaction after the pause: ${logReads.length - readsWhileTyping}`);
  console.log(`full state: ${stateWrites.length} write(s), ${stateChars} characters in all (${(stateChars / KEYS).toFixed(0)} a key amortised), in pauses or a long log`);
} finally {
  await browser.close();
  await server.close();
}
