// Codex benchmark in Debian's chromium against the production build, on a
// 200,000-word, 300-scene project with 500 codex entries:
// - opening the page (Alt+3 until every card is drawn), against drawing the
//   same number of plain cards in a bare page;
// - typing in an entry's description, keystroke to paint, against a bare
//   text area;
// - the Voice Report and the World-Building Scan over the manuscript: the
//   longest gap between frames while each runs, against the longest gap of
//   the same page left idle for as long.
// Build first: cd web && npx vite build. Run: node bench/codex-bench.mjs [--crdt=0|1] [--dist=DIR]
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, seedStorage, serve, waitForApp } from '../web/tests/e2e/harness-server.mjs';

const distArg = process.argv.find((arg) => arg.startsWith('--dist='));
const distDir = distArg ? resolve(distArg.slice('--dist='.length)) : join(fileURLToPath(new URL('.', import.meta.url)), '..', 'dist');
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);
const crdt = process.argv.includes('--crdt=0') ? '0' : '1';
const ENTRIES = 500;
const SCENES = 300;
const WORDS = 200000;
const OPENS = 5;
const KEYSTROKES = 120;
const AT = '2026-01-01T00:00:00.000Z';

const SYLLABLES = ['ka', 'ro', 'mel', 'vin', 'dra', 'sol', 'eth', 'lor', 'bri', 'tam', 'quel', 'nor', 'ash', 'fen', 'zu', 'ori'];
const capital = (word) => word[0].toUpperCase() + word.slice(1);
/** Distinct invented names: three syllables picked by the digits of i in base 16. */
const nameOf = (i) => capital(SYLLABLES[i % 16] + SYLLABLES[Math.floor(i / 16) % 16] + SYLLABLES[(Math.floor(i / 256) + 3) % 16]);
const VOCABULARY = 'the old road ran down past a river where lamps burned and the fog rolled over quiet houses while nobody spoke of it'.split(' ');

function benchProject() {
  const projectId = 'bench-codex';
  const words = (n, seed) => Array.from({ length: n }, (_, i) => VOCABULARY[(i * 7 + seed) % VOCABULARY.length]).join(' ');
  const perScene = Math.round(WORDS / SCENES);
  const chapters = Array.from({ length: 30 }, (_, c) => ({ id: `bench-ch-${c}`, projectId, title: `Chapter ${c + 1}`, order: c + 1, updatedAt: AT }));
  const scenes = [];
  const records = [];
  for (let s = 0; s < SCENES; s += 1) {
    const content = [];
    for (let done = 0, p = 0; done < perScene; p += 1) {
      const speaker = nameOf((s * 13 + p) % ENTRIES);
      const place = nameOf((s * 7 + p * 3 + 1) % ENTRIES);
      const n = Math.min(60, perScene - done);
      const text = `"${words(Math.ceil(n / 3), s + p)}," said ${speaker}. They walked to ${place} and ${words(Math.floor((2 * n) / 3) - 5, s * p)}.`;
      content.push({ type: 'paragraph', attrs: { pid: `p${s}x${p}`.slice(0, 8).padEnd(8, '0') }, content: [{ type: 'text', text }] });
      done += n;
    }
    const id = `bench-scene-${s}`;
    scenes.push({ id, chapterId: chapters[Math.floor(s / 10)].id, title: `Scene ${s + 1}`, status: 'draft', wordCount: perScene, pov: '', act: 1, tags: [nameOf(s % ENTRIES).toLowerCase(), 'night'], tension: 0, synopsis: '', order: s % 10 });
    records.push({ id, title: `Scene ${s + 1}`, wordCount: perScene, updatedAt: AT, content: JSON.stringify({ type: 'doc', content }) });
  }
  const types = ['character', 'location', 'lore', 'item'];
  const codex = Array.from({ length: ENTRIES }, (_, i) => ({
    id: `bench-entry-${i}`,
    projectId,
    type: types[i % 4],
    name: nameOf(i),
    emoji: '✨',
    description: `${words(30, i)}.`,
    tags: ['bench', types[i % 4]],
    aliases: [nameOf((i + 1) % ENTRIES).slice(0, 5)],
    fields: { Age: String(20 + (i % 50)) },
    linkedScenes: [],
  }));
  const project = { id: projectId, title: 'Bench novel', genre: '', emoji: '📘', cover: '', words: WORDS, chapters: 30, progress: 0, updatedAt: AT };
  return { projectId, domains: { projects: [project], chapters, scenes, 'scene-records': records, codex } };
}

const quantile = (list, q) => {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const fmt = (n) => (Number.isFinite(n) ? n.toFixed(1) : 'n/a');
const ratio = (value, floor) => (floor > 0 ? (value / floor).toFixed(2) : 'n/a');

/**
 * Runs `inPage` in the page and records the longest gap between animation
 * frames meanwhile. The waiting happens in the page too (no polling from
 * outside, which would itself take the page's thread).
 */
async function longestFrameGap(page, inPage, arg) {
  return page.evaluate(
    async ([source, value]) => {
      const gap = { last: performance.now(), max: 0, on: true };
      const tick = (now) => {
        if (!gap.on) return;
        gap.max = Math.max(gap.max, now - gap.last);
        gap.last = now;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      const started = performance.now();
      await new Function('value', `return (${source})(value)`)(value);
      const elapsed = performance.now() - started;
      gap.on = false;
      return { max: gap.max, elapsed };
    },
    [inPage.toString(), arg],
  );
}

/** Clicks the analysis panel's run button and resolves once its result text shows. */
function runAnalysis([region, button, done]) {
  const panel = [...document.querySelectorAll('#codex aside.detail section.codex-analysis')].find((el) => el.getAttribute('aria-label') === region);
  return new Promise((resolve) => {
    const check = () => {
      if (!panel.textContent.includes(done)) return false;
      observer.disconnect();
      resolve();
      return true;
    };
    const observer = new MutationObserver(check);
    observer.observe(panel, { subtree: true, childList: true, characterData: true });
    [...panel.querySelectorAll('button')].find((el) => el.textContent.trim() === button).click();
  });
}

async function keystrokeLatencies(page, count) {
  await page.evaluate(() => {
    window.__qsLatencies = [];
    window.addEventListener('keydown', () => {
      const start = performance.now();
      requestAnimationFrame(() => setTimeout(() => window.__qsLatencies.push(performance.now() - start), 0));
    }, true);
  });
  for (let i = 0; i < count; i += 1) {
    await page.keyboard.type(i % 6 === 5 ? ' ' : 'x');
    await page.waitForTimeout(15);
  }
  return page.evaluate(() => window.__qsLatencies);
}

const server = await serve(distDir);
const browser = await launchChromium();
try {
  const context = await browser.newContext({ viewport: { width: 1920, height: 1080 } });
  const { projectId, domains } = benchProject();
  await seedStorage(context, { domains, keys: { 'quillstead:lastProject': projectId, qs_crdt_sync: crdt } });
  const page = await context.newPage();
  await page.goto(server.url);
  await waitForApp(page, 30000);

  // Opening: Alt+3 until all cards are drawn, then back to the dashboard.
  const opens = [];
  for (let i = 0; i < OPENS; i += 1) {
    await page.keyboard.press('Alt+1');
    await page.waitForFunction(() => document.querySelector('section.screen.is-active')?.id === 'dashboard');
    const ms = await page.evaluate(async (count) => {
      const start = performance.now();
      window.dispatchEvent(new KeyboardEvent('keydown', { key: '3', code: 'Digit3', altKey: true, bubbles: true }));
      await new Promise((resolve) => {
        const check = () => (document.querySelectorAll('#codex:not([hidden]) .codex-card').length >= count ? resolve() : requestAnimationFrame(check));
        check();
      });
      await new Promise((r) => requestAnimationFrame(() => r()));
      return performance.now() - start;
    }, ENTRIES);
    opens.push(ms);
  }
  // Typing in the first entry's description with the 500 cards beside it.
  await page.locator('#codex .codex-card').first().click();
  const description = page.locator('#codex aside.detail').getByLabel('DESCRIPTION');
  await description.click();
  await page.keyboard.press('Control+End');
  const typing = await keystrokeLatencies(page, KEYSTROKES);
  // The edit is stored before anything else is measured: its write is no part of the scans.
  await page.keyboard.press('Tab');
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('quillstead:db:codex')).data[0].description.includes('xxxxx xxxxx'), null, { timeout: 20000 });

  // The analyses; the idle floor lasts as long as the longer of the two.
  const scans = {};
  for (const [name, button, done] of [
    ['Voice Report', 'Run scan', 'Lines:'],
    ['World-Building Scan', 'Scan project', 'Mentioned:'],
  ]) {
    scans[name] = await longestFrameGap(page, runAnalysis, [name, button, done]);
  }
  const idleMs = Math.max(...Object.values(scans).map((s) => s.elapsed), 500);
  const idle = await longestFrameGap(page, (ms) => new Promise((resolve) => setTimeout(resolve, ms)), idleMs);

  // The floors, in a page of their own opened only now: a page in the
  // background gets its frames throttled, so nothing above may run behind it.
  const floorOpens = [];
  const bare = await context.newPage();
  await bare.bringToFront();
  await bare.goto('about:blank');
  for (let i = 0; i < OPENS; i += 1) {
    floorOpens.push(
      await bare.evaluate(async (count) => {
        document.body.innerHTML = '';
        const start = performance.now();
        const grid = document.createElement('div');
        grid.style.cssText = 'display:grid;grid-template-columns:repeat(4,1fr);gap:16px';
        for (let c = 0; c < count; c += 1) {
          const card = document.createElement('article');
          card.innerHTML = `<div style="min-height:100px">✨<span>CHARACTER</span></div><div><h3>Name ${c}</h3><p>${'word '.repeat(30)}</p><span>bench</span><span>tag</span><span>alias</span></div>`;
          grid.append(card);
        }
        document.body.append(grid);
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r())));
        return performance.now() - start;
      }, ENTRIES),
    );
  }

  await bare.setContent(`<textarea style="width:300px;height:120px">${'word '.repeat(30)}</textarea>`);
  await bare.click('textarea');
  const floorTyping = await keystrokeLatencies(bare, KEYSTROKES);

  console.log(`codex bench (CRDT ${crdt === '1' ? 'on' : 'off'}; ${ENTRIES} entries, ${SCENES} scenes, ${WORDS} words)`);
  const open = quantile(opens, 0.5);
  const floorOpen = quantile(floorOpens, 0.5);
  console.log(`open the codex: p50 ${fmt(open)} ms, max ${fmt(Math.max(...opens))} ms; floor (${ENTRIES} plain cards in a bare page) p50 ${fmt(floorOpen)} ms; ratio ${ratio(open, floorOpen)}`);
  const p95 = quantile(typing, 0.95);
  const floorP95 = quantile(floorTyping, 0.95);
  console.log(`typing in a description: p50 ${fmt(quantile(typing, 0.5))} ms, p95 ${fmt(p95)} ms; floor (bare text area) p95 ${fmt(floorP95)} ms; ratio ${ratio(p95, floorP95)}`);
  for (const [name, result] of Object.entries(scans)) {
    console.log(`${name}: ran ${fmt(result.elapsed)} ms, longest frame gap ${fmt(result.max)} ms; floor (idle page) ${fmt(idle.max)} ms; ratio ${ratio(result.max, idle.max)}`);
  }
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
