// AI stream benchmark in Debian's chromium against the production build, the
// providers stood in on 127.0.0.1: keystroke-to-paint latency while the chat
// streams an answer into the right panel, typing in a 10,000-word scene,
// against the same typing with no stream, measured in the same run (rounds
// alternate so neither half gets the quieter machine).
// Target: p95 while streaming within 1.2x of p95 without.
// Run: node bench/ai-stream-bench.mjs [--crdt=0|1]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launchChromium, serve } from '../web/tests/e2e/harness-server.mjs';
import { startAiStandIn } from '../web/tests/stand-ins/aiProviders.mjs';
import { skipWelcome } from './benchProject.mjs';

const webRoot = join(fileURLToPath(new URL('.', import.meta.url)), '..', 'web');
const crdt = process.argv.includes('--crdt=0') ? '0' : '1';
const ROUNDS = 4;
const KEYS_PER_ROUND = 80;
const EDITOR = '#editor .novel-editor .ProseMirror';

/** One project: a 10,000-word scene among a few short ones. */
function benchProject() {
  const projectId = 'ai-bench-project';
  const words = (n, seed) => Array.from({ length: n }, (_, i) => `word${(i * 13 + seed) % 991}`).join(' ');
  const doc = (total, seed) => {
    const content = [];
    for (let done = 0, i = 0; done < total; i += 1, done += 100) content.push({ type: 'paragraph', attrs: { pid: `q${seed}y${i}`.slice(0, 8).padEnd(8, '0') }, content: [{ type: 'text', text: `${words(Math.min(100, total - done), seed + i)}.` }] });
    return JSON.stringify({ type: 'doc', content });
  };
  const chapter = { id: 'ai-bench-ch', projectId, title: 'Chapter 1', order: 1, updatedAt: '2026-01-01T00:00:00.000Z' };
  const counts = [10000, 800, 800, 800];
  const scenes = counts.map((count, s) => ({ id: `ai-bench-scene-${s}`, chapterId: chapter.id, title: `Scene ${s + 1}`, status: 'draft', wordCount: count, pov: '', act: 1, tags: [], tension: 0, synopsis: '', order: s }));
  const records = counts.map((count, s) => ({ id: `ai-bench-scene-${s}`, title: `Scene ${s + 1}`, wordCount: count, updatedAt: '2026-01-01T00:00:00.000Z', content: doc(count, s) }));
  const project = { id: projectId, title: 'Bench novel', genre: '', emoji: '📘', cover: '', words: 12400, chapters: 1, progress: 0, updatedAt: '2026-01-01T00:00:00.000Z' };
  return { projectId, domains: { projects: [project], chapters: [chapter], scenes, 'scene-records': records } };
}

const quantile = (list, q) => {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};

const standIn = await startAiStandIn();
const outDir = mkdtempSync(join(tmpdir(), 'qs-ai-bench-'));
Object.assign(process.env, standIn.env);
{
  // vite lives with the front end, not beside the benchmarks.
  const { build } = await import(pathToFileURL(createRequire(join(webRoot, 'package.json')).resolve('vite')).href);
  await build({ configFile: join(webRoot, 'vite.config.ts'), mode: 'production', logLevel: 'error', build: { outDir, emptyOutDir: true } });
}

const server = await serve(outDir);
const browser = await launchChromium();
try {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const { projectId, domains } = benchProject();
  await context.addInitScript(
    ([id, stores, sync]) => {
      sessionStorage.setItem('quillstead:secure:quillstead-ai-api-keys', JSON.stringify({ OpenRouter: 'sk-bench' }));
      if (localStorage.getItem('quillstead:bench-seeded')) return;
      for (const [domain, data] of Object.entries(stores)) {
        localStorage.setItem(`quillstead:db:${domain}`, JSON.stringify({ schemaVersion: 1, savedAt: new Date().toISOString(), data }));
      }
      localStorage.setItem('quillstead:lastProject', id);
      localStorage.setItem(`quillstead:lastScene:${id}`, 'ai-bench-scene-0');
      localStorage.setItem('qs_crdt_sync', sync);
      localStorage.setItem('quillstead:editor:rightCollapsed', 'false');
      localStorage.setItem('rightPanelActiveRail', 'ai');
      localStorage.setItem('quillstead:tour:editor', 'done');
      localStorage.setItem('quillstead:bench-seeded', '1');
    },
    [projectId, domains, crdt],
  );
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 30000 });
  await skipWelcome(page);
  await page.keyboard.press('Alt+2');
  await page.waitForFunction(() => document.querySelector('#editor .novel-editor')?.getAttribute('data-scene-id') === 'ai-bench-scene-0', null, { timeout: 20000 });
  await page.locator('#editor .ai-rail__dot[data-state="online"]').waitFor({ timeout: 15000 });
  await page.getByRole('tab', { name: 'Chat' }).click();
  await page.evaluate(() => {
    window.__qsLatencies = [];
    window.__qsMeasure = false;
    window.addEventListener(
      'keydown',
      () => {
        if (!window.__qsMeasure) return;
        const start = performance.now();
        requestAnimationFrame(() => setTimeout(() => window.__qsLatencies.push(performance.now() - start), 0));
      },
      true,
    );
  });

  async function typeRound() {
    await page.locator(EDITOR).click();
    await page.keyboard.press('Control+End');
    await page.evaluate(() => {
      window.__qsLatencies = [];
      window.__qsMeasure = true;
    });
    for (let i = 0; i < KEYS_PER_ROUND; i += 1) {
      await page.keyboard.type(i % 6 === 5 ? ' ' : 'x');
      await page.waitForTimeout(15);
    }
    await page.waitForTimeout(100);
    return page.evaluate(() => {
      window.__qsMeasure = false;
      return window.__qsLatencies;
    });
  }

  const quiet = [];
  const streaming = [];
  let streamedPieces = 0;
  for (let round = 0; round < ROUNDS; round += 1) {
    quiet.push(...(await typeRound()));
    // An answer that keeps streaming small pieces until it is stopped.
    standIn.enqueue('OpenRouter', { pieces: Array.from({ length: 2000 }, (_, i) => `token${i} `), delayMs: 8, holdOpen: true });
    await page.getByPlaceholder('Ask AI something...').fill(`Tell me a long story, part ${round + 1}`);
    await page.getByRole('button', { name: 'Send' }).click();
    await page.waitForFunction(() => ([...document.querySelectorAll('#editor .chat-message.is-ai')].at(-1)?.textContent ?? '').includes('token20'));
    streaming.push(...(await typeRound()));
    streamedPieces += await page.evaluate(() => (([...document.querySelectorAll('#editor .chat-message.is-ai')].at(-1)?.textContent ?? '').match(/token/g) ?? []).length);
    await page.getByRole('button', { name: 'Stop generation' }).click();
    await page.waitForFunction(() => !document.querySelector('#editor .chat-typing'));
  }

  const fmt = (n) => (Number.isFinite(n) ? n.toFixed(1) : 'n/a');
  const p95Quiet = quantile(quiet, 0.95);
  const p95Streaming = quantile(streaming, 0.95);
  const ratio = p95Streaming / p95Quiet;
  console.log(`AI stream bench (CRDT ${crdt === '1' ? 'on' : 'off'}, 10,000-word scene, ${ROUNDS} rounds of ${KEYS_PER_ROUND} keys each way)`);
  console.log(`floor, typing with no stream: p50 ${fmt(quantile(quiet, 0.5))} ms, p95 ${fmt(p95Quiet)} ms (${quiet.length} keys)`);
  console.log(`typing while the chat streams: p50 ${fmt(quantile(streaming, 0.5))} ms, p95 ${fmt(p95Streaming)} ms (${streaming.length} keys, ${streamedPieces} pieces streamed into the panel)`);
  console.log(`ratio p95 streaming / floor: ${ratio.toFixed(2)} (target ≤ 1.20) ${ratio <= 1.2 ? 'PASS' : 'FAIL'}`);
  await context.close();
} finally {
  await browser.close();
  await server.close();
  await standIn.close();
  rmSync(outDir, { recursive: true, force: true });
}
