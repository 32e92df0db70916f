// Canvas benchmark in Debian's chromium against the production build: a
// canvas of 500 nodes and 800 edges is opened, panned and auto-laid-out, each
// beside its floor measured in the same run: the board library alone (its
// default nodes, no application) drawing the same graph, panned the same way
// and given new positions for every node.
// Build first: cd web && npx vite build. Run: node bench/canvas-bench.mjs [--crdt=0|1] [--rounds=N] [--dist=DIR]
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launchChromium, serve } from '../web/tests/e2e/harness-server.mjs';
import { skipWelcome } from './benchProject.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const webDir = join(here, '..', 'web');
const distArg = process.argv.find((arg) => arg.startsWith('--dist='));
const distDir = distArg ? resolve(distArg.slice('--dist='.length)) : join(here, '..', 'dist');
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);
const crdt = process.argv.includes('--crdt=0') ? '0' : '1';
const roundsArg = process.argv.find((arg) => arg.startsWith('--rounds='));
const ROUNDS = roundsArg ? Number(roundsArg.slice('--rounds='.length)) : 5;
const NODES = 500;
const EDGES = 800;
const PAN_STEPS = 60;
const PROJECT = 'bench-canvas-project';
const CANVAS = 'bench-canvas';

/** A novel's board: 40 % scenes in story order, characters, ideas and questions, joined at random (seeded). */
function benchGraph() {
  let seed = 7;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const types = ['scene', 'scene', 'character', 'idea', 'question'];
  const scenes = [];
  const nodes = Array.from({ length: NODES }, (_, i) => {
    const type = types[i % types.length];
    const data = { label: `${type} ${i}`, description: `Notes on ${type} ${i}, enough words to wrap onto a second line.` };
    if (type === 'scene') {
      const id = `bench-scene-${scenes.length}`;
      scenes.push({ id, chapterId: 'bench-ch', title: data.label, status: 'draft', wordCount: 0, pov: '', act: 1 + Math.floor(scenes.length / 70), tags: [], tension: 0, synopsis: '', order: scenes.length });
      data.sceneId = id;
    }
    return { id: `n${i}`, projectId: PROJECT, canvasId: CANVAS, type, position: { x: (i % 25) * 320, y: Math.floor(i / 25) * 200 }, data };
  });
  const edges = [];
  const seen = new Set();
  while (edges.length < EDGES) {
    const a = Math.floor(random() * NODES);
    const b = Math.floor(random() * NODES);
    if (a === b || seen.has(`${a}>${b}`)) continue;
    seen.add(`${a}>${b}`);
    edges.push({ id: `e${edges.length}`, projectId: PROJECT, canvasId: CANVAS, source: `n${a}`, target: `n${b}`, label: '' });
  }
  return { nodes, edges, scenes };
}

async function buildFloor() {
  const { build } = await import(pathToFileURL(join(webDir, 'node_modules', 'vite', 'dist', 'node', 'index.js')).href);
  const outDir = join(here, 'canvas-floor', '.dist');
  const fromWeb = (name) => join(webDir, 'node_modules', name);
  await build({
    configFile: false,
    root: join(here, 'canvas-floor'),
    base: './',
    logLevel: 'warn',
    resolve: { alias: [{ find: /^react-dom(\/.*)?$/, replacement: `${fromWeb('react-dom')}$1` }, { find: /^react(\/.*)?$/, replacement: `${fromWeb('react')}$1` }, { find: /^@xyflow\/react(\/.*)?$/, replacement: `${fromWeb('@xyflow/react')}$1` }] },
    build: { outDir, emptyOutDir: true, modulePreload: { polyfill: false } },
  });
  return outDir;
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const quantile = (list, q) => [...list].sort((a, b) => a - b)[Math.min(list.length - 1, Math.floor(q * list.length))];

/**
 * Waits in the page until nodes and edges are drawn and a frame has been
 * painted after it. Only the nodes in view are drawn, and after a layout that
 * may be few.
 */
const DRAWN = `async (count) => {
  await new Promise((resolve) => {
    const check = () => (document.querySelectorAll('.react-flow__node').length >= count && document.querySelectorAll('.react-flow__edge').length > 0 ? resolve() : requestAnimationFrame(check));
    check();
  });
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
}`;

/** Drags the empty board and reports each frame's interval while it moves. */
async function panFrames(page, box) {
  await page.evaluate(() => {
    window.__frames = [];
    let last = performance.now();
    window.__framing = true;
    const tick = (now) => {
      window.__frames.push(now - last);
      last = now;
      if (window.__framing) requestAnimationFrame(tick);
    };
    requestAnimationFrame((now) => {
      last = now;
      requestAnimationFrame(tick);
    });
  });
  const x = box.x + 40;
  const y = box.y + box.height - 40;
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let i = 1; i <= PAN_STEPS; i += 1) await page.mouse.move(x + i * 6, y - i * 3);
  await page.mouse.up();
  return page.evaluate(() => {
    window.__framing = false;
    return window.__frames.slice(1);
  });
}

/** Positions a floor layout would give: the same laid-out grid every time, new for every node. */
function floorPositions(graph, round) {
  return Object.fromEntries(graph.nodes.map((n, i) => [n.id, { x: (i % 30) * 300 + (round + 1) * 10, y: Math.floor(i / 30) * 180 + 5 }]));
}

const floorDir = await buildFloor();
const app = await serve(distDir);
const floor = await serve(floorDir);
const browser = await launchChromium();
const graph = benchGraph();
const results = { open: [], pan: [], layout: [], floorOpen: [], floorPan: [], floorLayout: [] };
try {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const project = { id: PROJECT, title: 'Bench canvas', genre: '', emoji: '🗺', cover: '', words: 0, chapters: 1, progress: 0, updatedAt: '2026-01-01T00:00:00.000Z' };
  const domains = {
    projects: [project],
    chapters: [{ id: 'bench-ch', projectId: PROJECT, title: 'One', order: 1, updatedAt: '2026-01-01T00:00:00.000Z' }],
    scenes: graph.scenes,
    'scene-records': graph.scenes.map((s) => ({ id: s.id, title: s.title, wordCount: 0, updatedAt: '2026-01-01T00:00:00.000Z', content: '{"type":"doc","content":[{"type":"paragraph"}]}' })),
    canvas: { canvases: [{ id: CANVAS, projectId: PROJECT, name: 'Big board', order: 0, createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z' }], nodes: graph.nodes, edges: graph.edges },
  };
  await context.addInitScript(
    ([stores, sync, id]) => {
      if (localStorage.getItem('quillstead:bench-seeded')) return;
      for (const [domain, data] of Object.entries(stores)) localStorage.setItem(`quillstead:db:${domain}`, JSON.stringify({ schemaVersion: 1, savedAt: new Date().toISOString(), data }));
      localStorage.setItem('quillstead:lastProject', id);
      localStorage.setItem('qs_crdt_sync', sync);
      localStorage.setItem('qs_canvas_hint', '1');
      localStorage.setItem('quillstead:bench-seeded', '1');
    },
    [domains, crdt, PROJECT],
  );
  const page = await context.newPage();
  await page.goto(app.url);
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 30000 });
  await skipWelcome(page);
  // QS_BENCH_CSS tries a style rule before it goes into the stylesheets.
  if (process.env.QS_BENCH_CSS) await page.addStyleTag({ content: process.env.QS_BENCH_CSS });
  await page.keyboard.press('Alt+5');
  await page.waitForSelector('#canvas .canvas-picker-card');

  const bare = await context.newPage();
  await bare.goto(floor.url);
  await bare.waitForFunction(() => !!window.__floor);
  const floorGraph = {
    nodes: graph.nodes.map((n) => ({ id: n.id, position: n.position, data: { label: n.data.label } })),
    edges: graph.edges.map((e) => ({ id: e.id, source: e.source, target: e.target })),
  };

  for (let round = 0; round < ROUNDS; round += 1) {
    if (process.env.QS_BENCH_TRACE_STEPS) console.error(`round ${round}`);
    // Only the page in front runs its frames at full rate.
    await page.bringToFront();
    // Open: from the press on the picker card to the drawn board.
    results.open.push(
      await page.evaluate(async ([drawn, count]) => {
        const card = document.querySelector('#canvas .canvas-picker-card');
        const start = performance.now();
        card.click();
        await (0, eval)(`(${drawn})`)(count);
        return performance.now() - start;
      }, [DRAWN, 1]),
    );
    await bare.bringToFront();
    results.floorOpen.push(
      await bare.evaluate(async ([drawn, g, count]) => {
        const start = performance.now();
        window.__floor.mount(g);
        await (0, eval)(`(${drawn})`)(count);
        return performance.now() - start;
      }, [DRAWN, floorGraph, 1]),
    );

    const box = await page.locator('#canvas .canvas-board').boundingBox();
    await page.bringToFront();
    results.pan.push(...(await panFrames(page, box)));
    await bare.bringToFront();
    results.floorPan.push(...(await panFrames(bare, { x: 0, y: 0, width: 1400, height: 900 })));
    await page.bringToFront();

    // Auto-layout: from the press to the next painted frame. A press is a
    // discrete event, so the board's update is committed before click()
    // returns; the floor commits its new positions synchronously too. The
    // first round moves every node; later ones recompute the same places.
    results.layout.push(
      await page.evaluate(async () => {
        const button = [...document.querySelectorAll('#canvas .canvas-toolbar button')].find((b) => b.textContent?.includes('Auto-layout'));
        const start = performance.now();
        button.click();
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        return performance.now() - start;
      }),
    );
    await bare.bringToFront();
    results.floorLayout.push(
      await bare.evaluate(async (positions) => {
        const start = performance.now();
        window.__floor.setPositions(positions);
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        return performance.now() - start;
      }, floorPositions(graph, round)),
    );

    await page.bringToFront();
    await page.locator('#canvas .canvas-switcher-back').click();
    await page.waitForSelector('#canvas .canvas-picker-card');
    await bare.evaluate(() => window.__floor.unmount());
  }

  const fmt = (n) => n.toFixed(1);
  const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) : 'n/a');
  console.log(`canvas bench: ${NODES} nodes, ${EDGES} edges, CRDT ${crdt === '1' ? 'on' : 'off'}, ${ROUNDS} rounds; floor = the board library alone, same graph`);
  const open = median(results.open);
  const floorOpen = median(results.floorOpen);
  console.log(`open: median ${fmt(open)} ms, floor ${fmt(floorOpen)} ms, ratio ${ratio(open, floorOpen)}`);
  const pan50 = quantile(results.pan, 0.5);
  const pan95 = quantile(results.pan, 0.95);
  const floorPan50 = quantile(results.floorPan, 0.5);
  const floorPan95 = quantile(results.floorPan, 0.95);
  console.log(`pan frame: p50 ${fmt(pan50)} ms, p95 ${fmt(pan95)} ms; floor p50 ${fmt(floorPan50)} ms, p95 ${fmt(floorPan95)} ms; ratio p95 ${ratio(pan95, floorPan95)}`);
  const layout = median(results.layout);
  const floorLayout = median(results.floorLayout);
  console.log(`auto-layout: first (every node moves) ${fmt(results.layout[0])} ms, median ${fmt(layout)} ms; floor (new positions for every node on the bare board) median ${fmt(floorLayout)} ms; ratio first ${ratio(results.layout[0], floorLayout)}, median ${ratio(layout, floorLayout)}`);
  await context.close();
} finally {
  await browser.close();
  await app.close();
  await floor.close();
}
