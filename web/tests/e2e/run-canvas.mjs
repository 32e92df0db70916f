// Browser tests of the canvas page against the production build in Debian's
// chromium (a plain browser: no desktop bridge), with the CRDT path on and off.
// The build is made here with every AI provider pointed at the stand-in
// server, for the brainstorm. Run: node tests/e2e/run-canvas.mjs
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite } from './harness-server.mjs';
import { startAiStandIn } from '../stand-ins/aiProviders.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const webRoot = join(here, '..', '..');
const distDir = join(here, '.canvas-dist');

const standIn = await startAiStandIn();
Object.assign(process.env, standIn.env);
{
  const { build } = await import('vite');
  await build({ configFile: join(webRoot, 'vite.config.ts'), mode: 'production', logLevel: 'warn', build: { outDir: distDir, emptyOutDir: true } });
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
const STORE_WAIT = { timeout: 15000 };
const PROJECT = 'proj-harbour';

/** A small project of our own: three scenes over two acts, one character, two canvases. */
function seedDomains({ nodes = [], edges = [] } = {}) {
  const at = '2026-01-01T00:00:00.000Z';
  const scenes = [
    { id: 'sc-1', chapterId: 'ch-1', title: 'Arrival', status: 'draft', wordCount: 0, pov: 'Mara', act: 1, tags: [], tension: 0, synopsis: '', order: 0 },
    { id: 'sc-2', chapterId: 'ch-1', title: 'The Storm', status: 'draft', wordCount: 0, pov: '', act: 1, tags: [], tension: 0, synopsis: '', order: 1 },
    { id: 'sc-3', chapterId: 'ch-1', title: 'Departure', status: 'draft', wordCount: 0, pov: '', act: 2, tags: [], tension: 0, synopsis: '', order: 2 },
  ];
  return {
    projects: [{ id: PROJECT, title: 'Harbour: A/B <Draft>', genre: '', emoji: '⚓', cover: '', words: 0, chapters: 1, progress: 0, updatedAt: at }],
    chapters: [{ id: 'ch-1', projectId: PROJECT, title: 'One', order: 1, updatedAt: at }],
    scenes,
    'scene-records': scenes.map((s) => ({ id: s.id, title: s.title, wordCount: 0, updatedAt: at, content: JSON.stringify({ type: 'doc', content: [{ type: 'paragraph' }] }) })),
    codex: [{ id: 'cx-mara', projectId: PROJECT, type: 'character', name: 'Mara', emoji: '', description: 'A harbour pilot.', tags: [], aliases: [], fields: {}, linkedScenes: [] }],
    canvas: {
      canvases: [
        { id: 'canvas-plot', projectId: PROJECT, name: 'Plot', order: 0, createdAt: at, updatedAt: at },
        { id: 'canvas-other', projectId: PROJECT, name: 'Other', order: 1, createdAt: at, updatedAt: at },
      ],
      nodes: nodes.map((n) => ({ projectId: PROJECT, canvasId: 'canvas-plot', type: 'idea', position: { x: 0, y: 0 }, ...n, data: { label: n.id, description: '', ...n.data } })),
      edges: edges.map((e) => ({ projectId: PROJECT, canvasId: 'canvas-plot', label: '', ...e })),
    },
  };
}

const AI_KEY = 'sk-e2e-not-a-real-key';

async function newPage(context, url, { crdt, seed, aiKey = false }) {
  if (aiKey) {
    await context.addInitScript((key) => sessionStorage.setItem('quillstead:secure:quillstead-ai-api-keys', JSON.stringify({ OpenRouter: key })), AI_KEY);
  }
  await context.addInitScript(
    ([stores, sync, project]) => {
      if (localStorage.getItem('qs-test-seeded')) return;
      for (const [domain, data] of Object.entries(stores)) {
        localStorage.setItem(`quillstead:db:${domain}`, JSON.stringify({ schemaVersion: 1, savedAt: new Date().toISOString(), data }));
      }
      localStorage.setItem('quillstead:lastProject', project);
      localStorage.setItem('qs_crdt_sync', sync);
      localStorage.setItem('qs-test-seeded', '1');
    },
    [seedDomains(seed), crdt ? '1' : '0', PROJECT],
  );
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`  page error: ${error.message}`));
  await page.goto(url);
  await openCanvasPage(page);
  return page;
}

async function openCanvasPage(page) {
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 15000 });
  const wizard = page.getByRole('dialog', { name: 'Welcome to Quillstead' });
  if (await wizard.isVisible().catch(() => false)) {
    await wizard.getByRole('button', { name: 'Continue' }).click();
    await wizard.getByRole('button', { name: 'Skip for now' }).click();
    await wizard.waitFor({ state: 'detached' });
  }
  await page.keyboard.press('Alt+5');
  await page.waitForSelector('#canvas .canvas-shell');
}

async function openBoard(page, name) {
  await page.locator('#canvas .canvas-picker-card', { hasText: name }).click();
  await page.waitForSelector('#canvas .canvas-board[data-ready="true"]');
}

async function reloadBoard(page, name) {
  await page.reload();
  await openCanvasPage(page);
  await openBoard(page, name);
}

const nodeLocator = (page, id) => page.locator(`#canvas .react-flow__node[data-id="${id}"]`);
const boardNodeIds = (page) => page.locator('#canvas .react-flow__node').evaluateAll((els) => els.map((el) => el.getAttribute('data-id')).sort());
const boardEdgeIds = (page) => page.locator('#canvas .react-flow__edge').evaluateAll((els) => els.map((el) => el.getAttribute('data-id')).sort());

/** Each node's position on the board, rounded, from the board's own transform. */
const boardPositions = (page) =>
  page.locator('#canvas .react-flow__node').evaluateAll((els) =>
    Object.fromEntries(
      els.map((el) => {
        const [, x, y] = /translate\((-?[\d.]+)px,\s*(-?[\d.]+)px\)/.exec(el.style.transform) ?? [];
        return [el.getAttribute('data-id'), [Math.round(Number(x)), Math.round(Number(y))]];
      }),
    ),
  );

/** Waits until the stored canvas domain satisfies the check (a flush has written it). */
async function waitStored(page, check, arg) {
  const handle = await page.waitForFunction(
    ([source, value]) => {
      const raw = localStorage.getItem('quillstead:db:canvas');
      if (!raw) return false;
      const data = JSON.parse(raw).data;
      return new Function('data', 'arg', `return (${source})(data, arg)`)(data, value) ? data : false;
    },
    [check.toString(), arg],
    STORE_WAIT,
  );
  return handle.jsonValue();
}

/** Drags from one handle of a node to one handle of another. */
async function joinHandles(page, fromId, fromSide, toId, toSide) {
  const from = await nodeLocator(page, fromId).locator(`.react-flow__handle[data-handleid="${fromSide}"]`).boundingBox();
  const to = await nodeLocator(page, toId).locator(`.react-flow__handle[data-handleid="${toSide}"]`).boundingBox();
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 5 });
  await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 5 });
  await page.mouse.up();
}

async function confirmDialog(page, title, answer) {
  const dialog = page.getByRole('dialog', { name: title });
  await dialog.waitFor();
  await dialog.getByRole('button', { name: answer }).click();
  await dialog.waitFor({ state: 'detached' });
}


/** An answer of the canvas generation: the cards in a chain, and links to cards already there. */
function canvasAnswer(labels, links = []) {
  const nodes = labels.map((label) => ({ label, description: `About ${label}.`, type: label.endsWith('?') ? 'question' : 'idea', group: 'plot_event' }));
  const edges = labels.slice(1).map((_, i) => ({ from: i, to: i + 1, label: 'leads to' })).slice(0, 1);
  return { text: JSON.stringify({ nodes, edges, links }) };
}

/** The page's connection check ("Hi") has gone out this many times, so the next answer is the test's. */
async function connectionChecked(count) {
  const deadline = Date.now() + STORE_WAIT.timeout;
  while (standIn.chatRequests().filter((r) => r.body?.messages?.at(-1)?.content === 'Hi').length < count) {
    if (Date.now() > deadline) throw new Error(`the connection check did not go out ${count} times`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

function requestOf(index) {
  const messages = standIn.chatRequests().at(index).body.messages;
  return { system: messages.find((m) => m.role === 'system')?.content ?? '', user: messages.at(-1).content };
}

for (const crdt of [false, true]) {
  const mode = crdt ? 'CRDT on' : 'CRDT off';

  test(`${mode}: a new canvas shows the empty board; nodes added, joined and styled survive a reload`, async ({ context, url }) => {
    const page = await newPage(context, url, { crdt });
    await page.getByRole('button', { name: '+ New canvas' }).click();
    const naming = page.getByRole('dialog', { name: 'Name this canvas' });
    assert.equal(await naming.locator('input').inputValue(), 'New canvas');
    await naming.locator('input').fill('Notes');
    await naming.locator('input').press('Enter');
    await page.waitForSelector('#canvas .canvas-board[data-ready="true"]');
    await page.getByText('Visualize your story').waitFor();
    await page.getByText('How the canvas works').waitFor();

    // The menu button only opens its menu.
    await page.getByRole('button', { name: '💡 Idea ▾' }).click();
    assert.equal(await page.locator('#canvas .react-flow__node').count(), 0);
    await page.getByRole('menuitem', { name: 'New idea' }).click();
    const title = page.locator('#canvas .canvas-node__title-input');
    assert.equal(await title.inputValue(), 'New idea');
    await title.fill('Lighthouse');
    // Delete inside the title deletes text, not the node.
    await title.press('Delete');
    await title.press('Enter');
    await page.getByRole('button', { name: '👤 Character ▾' }).click();
    await page.getByRole('menuitem', { name: 'Mara' }).click();
    const ids = await boardNodeIds(page);
    assert.equal(ids.length, 2);
    const [idea, character] = await Promise.all(['Lighthouse', 'Mara'].map((label) => page.locator('#canvas .react-flow__node', { hasText: label }).getAttribute('data-id')));
    assert.match(await nodeLocator(page, character).innerText(), /A harbour pilot\./);
    // Apart, so the handles can be reached.
    await nodeLocator(page, character).locator('.canvas-node__title').hover();
    await page.mouse.down();
    await page.mouse.move(700, 700, { steps: 8 });
    await page.mouse.up();

    await joinHandles(page, idea, 'bottom', character, 'top');
    await page.locator('#canvas .react-flow__edge').first().waitFor();
    // The same join again is refused by the board, and nothing more is stored.
    await joinHandles(page, idea, 'bottom', character, 'top');
    let stored = await waitStored(page, (data, arg) => data.edges.some((e) => e.source === arg), idea);
    assert.equal(stored.edges.filter((e) => e.source === idea && e.target === character).length, 1);

    // Edge: a note, dotted, in sage, without its arrow.
    await page.locator('#canvas .react-flow__edge').first().click({ force: true });
    await page.getByText('Connection selected - press Delete').waitFor();
    await page.getByPlaceholder('Add note…').fill('guides');
    await page.getByRole('button', { name: 'Dotted' }).click();
    await page.getByRole('button', { name: 'Sage' }).click();
    await page.getByRole('button', { name: 'Toggle arrow' }).click();
    // Node: a diamond with a dashed border.
    await nodeLocator(page, idea).locator('.canvas-node__title').click();
    await page.getByRole('button', { name: 'Diamond' }).click();
    await page.getByRole('button', { name: 'Dashed' }).click();
    stored = await waitStored(
      page,
      (data, arg) => data.edges.some((e) => e.label === 'guides' && e.style === 'dotted' && e.color === 'var(--qs-sage)' && e.arrow === false) &&
        data.nodes.some((n) => n.id === arg && n.data.shape === 'diamond' && n.data.borderStyle === 'dashed' && n.data.label === 'Lighthouse'),
      idea,
    );

    await reloadBoard(page, 'Notes');
    assert.deepEqual(await boardNodeIds(page), [...ids].sort());
    const path = page.locator('#canvas .react-flow__edge path.react-flow__edge-path').first();
    assert.equal(await path.evaluate((el) => el.style.strokeDasharray.replace(/px/g, '').replace(/,/g, '')), '1 4');
    assert.equal(await page.locator('#canvas .react-flow__edge-text').first().textContent(), 'guides');
    assert.equal(await page.locator('#canvas .react-flow__edge path[marker-end]').count(), 0);
    assert.equal(await nodeLocator(page, idea).locator('.canvas-node--clipped').count(), 1);
    await page.close();
  });

  test(`${mode}: Delete and Backspace both ask; a deleted node stays deleted after a reload`, async ({ context, url }) => {
    const page = await newPage(context, url, {
      crdt,
      seed: { nodes: [{ id: 'n-a', data: { label: 'Anchor' } }, { id: 'n-b', position: { x: 400, y: 0 }, data: { label: 'Buoy' } }], edges: [{ id: 'e-ab', source: 'n-a', target: 'n-b' }] },
    });
    await openBoard(page, 'Plot');
    await nodeLocator(page, 'n-a').locator('.canvas-node__title').click();
    await page.keyboard.press('Backspace');
    await confirmDialog(page, 'Delete "Anchor"?', 'Cancel');
    assert.deepEqual(await boardNodeIds(page), ['n-a', 'n-b']);

    // The Delete key typed in the edge's note asks nothing.
    await page.locator('#canvas .react-flow__edge').first().click({ force: true });
    const note = page.getByPlaceholder('Add note…');
    await note.fill('x');
    await note.press('Delete');
    assert.equal(await page.getByRole('dialog').count(), 0);

    await nodeLocator(page, 'n-a').locator('.canvas-node__title').click();
    await page.keyboard.press('Delete');
    await confirmDialog(page, 'Delete "Anchor"?', 'Delete');
    assert.deepEqual(await boardNodeIds(page), ['n-b']);
    assert.deepEqual(await boardEdgeIds(page), []);
    await waitStored(page, (data) => !data.nodes.some((n) => n.id === 'n-a') && !data.edges.some((e) => e.id === 'e-ab'));
    await reloadBoard(page, 'Plot');
    assert.deepEqual(await boardNodeIds(page), ['n-b']);
    assert.deepEqual(await boardEdgeIds(page), []);
    await page.close();
  });

  test(`${mode}: auto-layout reroutes a crowded target once, and the picture survives a reload`, async ({ context, url }) => {
    const page = await newPage(context, url, {
      crdt,
      seed: {
        nodes: [
          { id: 'n-t', type: 'scene', data: { label: 'Target', sceneId: 'sc-2' } },
          { id: 'n-1', position: { x: 50, y: 300 } },
          { id: 'n-2', position: { x: 300, y: 300 } },
          { id: 'n-3', type: 'character', position: { x: 600, y: 300 }, data: { label: 'Mara', codexId: 'cx-mara' } },
        ],
        edges: [
          { id: 'e1', source: 'n-1', target: 'n-t' },
          { id: 'e2', source: 'n-2', target: 'n-t' },
          { id: 'e3', source: 'n-3', target: 'n-t' },
        ],
      },
    });
    await openBoard(page, 'Plot');
    const layout = page.getByRole('button', { name: '⊡ Auto-layout' });
    await layout.click();
    await nodeLocator(page, 'reroute-n-t').waitFor();
    assert.deepEqual(await boardEdgeIds(page), ['e1-a', 'e2-a', 'e3-a', 'reroute-n-t-out']);
    await waitStored(page, (data) => data.nodes.some((n) => n.id === 'reroute-n-t') && data.edges.some((e) => e.id === 'reroute-n-t-out') && !data.edges.some((e) => e.id === 'e1'));
    // A second run adds no reroute node and no edge.
    await layout.click();
    await page.waitForFunction(() => document.querySelectorAll('#canvas .react-flow__node').length === 5);
    assert.deepEqual(await boardNodeIds(page), ['n-1', 'n-2', 'n-3', 'n-t', 'reroute-n-t']);
    assert.deepEqual(await boardEdgeIds(page), ['e1-a', 'e2-a', 'e3-a', 'reroute-n-t-out']);
    const laid = await boardPositions(page);
    await waitStored(page, (data, want) => data.nodes.every((n) => want[n.id] && Math.round(n.position.x) === want[n.id][0] && Math.round(n.position.y) === want[n.id][1]), laid);
    await reloadBoard(page, 'Plot');
    assert.deepEqual(await boardNodeIds(page), ['n-1', 'n-2', 'n-3', 'n-t', 'reroute-n-t']);
    assert.deepEqual(await boardEdgeIds(page), ['e1-a', 'e2-a', 'e3-a', 'reroute-n-t-out']);
    assert.deepEqual(await boardPositions(page), laid);
    await page.close();
  });

  test(`${mode}: a node moved to another canvas is there and not here after a reload`, async ({ context, url }) => {
    const page = await newPage(context, url, {
      crdt,
      seed: { nodes: [{ id: 'n-a', data: { label: 'Anchor' } }, { id: 'n-b', position: { x: 400, y: 0 }, data: { label: 'Buoy' } }], edges: [{ id: 'e-ab', source: 'n-a', target: 'n-b' }] },
    });
    await openBoard(page, 'Plot');
    await nodeLocator(page, 'n-a').click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Copy style' }).waitFor();
    await page.getByRole('menuitem', { name: 'Other' }).click();
    assert.deepEqual(await boardNodeIds(page), ['n-b']);
    await waitStored(page, (data) => data.nodes.find((n) => n.id === 'n-a')?.canvasId === 'canvas-other');
    await page.reload();
    await openCanvasPage(page);
    await openBoard(page, 'Plot');
    assert.deepEqual(await boardNodeIds(page), ['n-b']);
    await page.locator('#canvas .canvas-switcher-back').click();
    await openBoard(page, 'Other');
    assert.deepEqual(await boardNodeIds(page), ['n-a']);
    await page.close();
  });

  test(`${mode}: brainstorm with the stand-in provider: preview, apply and undo, each as it was after a reload`, async ({ context, url }) => {
    standIn.reset();
    const page = await newPage(context, url, { crdt, aiKey: true, seed: { nodes: [{ id: 'n-wreck', type: 'scene', data: { label: 'Wreck', description: 'The ship goes down.' } }] } });
    await openBoard(page, 'Plot');
    await connectionChecked(1);
    const toolbar = page.locator('#canvas .canvas-toolbar');

    // The whole canvas: nothing reaches the board before Accept.
    standIn.enqueue('OpenRouter', canvasAnswer(['Salvage rights', 'Harbour debt', 'Who cut the rope?'], [{ newNode: 2, existingNode: 0, label: 'haunts' }]));
    await toolbar.getByRole('button', { name: '✦ AI Brainstorm' }).click();
    const scope = page.getByRole('dialog', { name: 'AI Brainstorm' });
    await scope.getByRole('button', { name: 'Generate' }).click();
    const preview = page.getByRole('dialog', { name: 'Preview AI changes' });
    await preview.getByText('3 nodes, 2 links (type)').waitFor();
    await preview.getByText('Who cut the rope?').waitFor();
    assert.deepEqual(await boardNodeIds(page), ['n-wreck']);
    await preview.getByRole('button', { name: 'Accept' }).click();
    await page.getByText('Added 3 nodes, 2 connections').waitFor();
    await page.getByText('Nodes added to canvas.').waitFor();
    const first = await waitStored(page, (data) => data.nodes.length === 4 && data.edges.length === 2);
    const firstIds = first.nodes.map((n) => n.id).sort();
    const firstEdges = first.edges.map((e) => e.id).sort();
    await reloadBoard(page, 'Plot');
    assert.deepEqual(await boardNodeIds(page), firstIds);
    assert.deepEqual(await boardEdgeIds(page), firstEdges);

    // One card expanded: the new cards circle it, and Undo takes exactly them back.
    await connectionChecked(2);
    standIn.enqueue('OpenRouter', canvasAnswer(['Lighthouse keeper', 'Cut rope'], [{ newNode: 0, existingNode: 0, label: 'saw it' }]));
    await nodeLocator(page, 'n-wreck').getByRole('button', { name: '✦ Suggest links' }).click();
    await preview.getByRole('button', { name: 'Accept' }).click();
    await page.getByText('Added 2 nodes, 2 connections').waitFor();
    const expanded = await waitStored(page, (data) => data.nodes.length === 6);
    const added = expanded.nodes.filter((n) => !firstIds.includes(n.id));
    const wreck = expanded.nodes.find((n) => n.id === 'n-wreck').position;
    for (const node of added) {
      const distance = Math.hypot(node.position.x - wreck.x, node.position.y - wreck.y);
      assert.ok(distance > 250 && distance < 400, `${node.data.label} sits ${Math.round(distance)} from the card it grew from`);
    }
    assert.match(requestOf(-1).user, /^Expand this story element[^]*Expand node: "Wreck"\nDescription: The ship goes down\./);
    await toolbar.getByRole('button', { name: 'Undo', exact: true }).click();
    await page.getByText('Brainstorm undone').waitFor();
    // The board drew all of these since it opened; the cards taken back are gone from it.
    assert.deepEqual(await boardNodeIds(page), firstIds);
    await waitStored(page, (data, ids) => data.nodes.map((n) => n.id).sort().join() === ids.join(), firstIds);
    await reloadBoard(page, 'Plot');
    assert.deepEqual(await boardNodeIds(page), firstIds);
    assert.deepEqual(await boardEdgeIds(page), firstEdges);
    await page.close();
  });
}

test('the picker renames, duplicates and deletes canvases', async ({ context, url }) => {
  const page = await newPage(context, url, { crdt: false, seed: { nodes: [{ id: 'n-a' }] } });
  const card = (name) => page.locator('#canvas .canvas-picker-card').filter({ has: page.locator('.canvas-picker-card__name', { hasText: new RegExp(`^${name}$`) }) });
  await card('Other').locator('.canvas-picker-card__name').dblclick();
  const rename = page.locator('#canvas .canvas-picker-card[data-canvas-id="canvas-other"] input');
  await rename.fill('Subplots');
  await rename.press('Enter');
  await card('Subplots').waitFor();
  await card('Plot').getByRole('button', { name: 'Duplicate' }).click();
  await card('Plot copy').waitFor();
  await openBoard(page, 'Subplots');
  await page.locator('#canvas .canvas-switcher-back').click();
  await card('Subplots').getByRole('button', { name: 'Delete' }).click();
  const dialog = page.getByRole('dialog', { name: 'Delete "Subplots"?' });
  await dialog.getByText("All nodes and connections on this canvas will be deleted. This can't be undone.").waitFor();
  await confirmDialog(page, 'Delete "Subplots"?', 'Delete canvas');
  const stored = await waitStored(page, (data) => data.canvases.map((c) => c.name).sort().join('|') === 'Plot|Plot copy');
  assert.deepEqual(stored.canvases.map((c) => c.name).sort(), ['Plot', 'Plot copy']);
  assert.deepEqual(stored.nodes.map((n) => n.canvasId === 'canvas-plot').sort(), [false, true], 'the copy has its own copy of the node');
  await card('Plot copy').waitFor();
  assert.equal(await card('Subplots').count(), 0);
  await page.close();
});

test('exports: JSON and XML files are the records, the XML is well-formed; a failed PNG says so', async ({ context, url }) => {
  const page = await newPage(context, url, {
    crdt: false,
    seed: { nodes: [{ id: 'n-a', data: { label: 'Salt & <Sea>', description: 'He said "no"' } }, { id: 'n-b', position: { x: 300, y: 0 } }], edges: [{ id: 'e-ab', source: 'n-a', target: 'n-b', label: 'a<b' }] },
  });
  await openBoard(page, 'Plot');
  const exportAs = async (label) => {
    await page.getByRole('button', { name: 'Export' }).click();
    const download = page.waitForEvent('download');
    await page.getByRole('menuitem', { name: label }).click();
    const file = await download;
    return { name: file.suggestedFilename(), text: await readFile(await file.path(), 'utf8') };
  };
  const today = new Date().toISOString().slice(0, 10);
  const json = await exportAs('JSON');
  assert.equal(json.name, `Harbour- A-B -Draft-_canvas_${today}.json`);
  const parsed = JSON.parse(json.text);
  assert.deepEqual(parsed.nodes.map((n) => [n.id, n.data.label]), [['n-a', 'Salt & <Sea>'], ['n-b', 'n-b']]);
  assert.equal(parsed.edges[0].label, 'a<b');
  assert.ok(!json.text.includes('"characters"') && !json.text.includes('measured'), 'no board internals');

  const xml = await exportAs('XML');
  assert.match(xml.text, /<label>Salt &amp; &lt;Sea&gt;<\/label><description>He said &quot;no&quot;<\/description>/);
  const wellFormed = await page.evaluate((text) => new DOMParser().parseFromString(text, 'application/xml').getElementsByTagName('parsererror').length === 0 && new DOMParser().parseFromString(text, 'application/xml').querySelector('node label').textContent, xml.text);
  assert.equal(wellFormed, 'Salt & <Sea>');

  // PNG: the dialog names the file; a drawing that fails shows a notice.
  await page.getByRole('button', { name: 'Export' }).click();
  await page.getByRole('menuitem', { name: 'PNG' }).click();
  const dialog = page.getByRole('dialog', { name: 'Export Canvas' });
  await dialog.getByText(`Harbour- A-B -Draft-_canvas_${today}.png`).waitFor();
  assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Cancel');
  await page.evaluate(() => {
    HTMLCanvasElement.prototype.toBlob = function (callback) {
      callback(null);
    };
  });
  await dialog.getByRole('button', { name: 'Export PNG' }).click();
  await page.getByText('Could not export the canvas as PNG').waitFor();
  await page.close();
});

test('a large picture is stored small; unsafe pictures and colours from an import are not drawn', async ({ context, url }) => {
  const page = await newPage(context, url, {
    crdt: false,
    seed: {
      nodes: [
        { id: 'n-bad-img', type: 'image', data: { imageUrl: 'data:image/svg+xml;base64,PHN2Zy8+' } },
        { id: 'n-bad-colour', type: 'custom', position: { x: 300, y: 0 }, data: { label: 'Tinted', color: 'red;background:url(//x)', borderColor: 'url(//x)' } },
      ],
    },
  });
  await openBoard(page, 'Plot');
  assert.equal(await nodeLocator(page, 'n-bad-img').locator('img').count(), 0);
  const style = await nodeLocator(page, 'n-bad-colour').locator('.canvas-node').getAttribute('style');
  assert.ok(!/url|red/.test(style ?? ''), `no unchecked colour in ${style}`);

  await page.evaluate(async () => {
    const canvas = Object.assign(document.createElement('canvas'), { width: 3000, height: 2000 });
    const g = canvas.getContext('2d');
    for (let i = 0; i < 4000; i += 1) {
      g.fillStyle = `hsl(${i % 360} 80% ${(i * 7) % 100}%)`;
      g.fillRect((i * 37) % 3000, (i * 53) % 2000, 40, 40);
    }
    const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
    const input = document.querySelector('[data-testid="canvas-image-input"]');
    const files = new DataTransfer();
    files.items.add(new File([blob], 'photo.png', { type: 'image/png' }));
    input.files = files.files;
    input.dispatchEvent(new Event('change', { bubbles: true }));
  });
  const stored = await waitStored(page, (data) => data.nodes.some((n) => n.type === 'image' && n.data.imageUrl?.startsWith('data:image/jpeg')));
  const picture = stored.nodes.find((n) => n.type === 'image' && n.data.imageUrl?.startsWith('data:image/jpeg'));
  assert.ok(picture.data.imageUrl.length <= 350000, `stored ${picture.data.imageUrl.length} characters`);
  assert.deepEqual([picture.data.width, picture.data.height], [240, 180]);
  const size = await page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    return [image.naturalWidth, image.naturalHeight];
  }, picture.data.imageUrl);
  assert.ok(Math.max(...size) <= 1024, `drawn at ${size}`);
  await page.close();
});

test('the edge type from Settings reaches every edge at once; a scene node opens its scene', async ({ context, url }) => {
  const page = await newPage(context, url, {
    crdt: false,
    seed: {
      nodes: [{ id: 'n-s', type: 'scene', data: { label: 'The Storm', sceneId: 'sc-2' } }, { id: 'n-b', position: { x: 400, y: 200 } }, { id: 'n-c', position: { x: 0, y: 400 } }],
      edges: [{ id: 'e1', source: 'n-s', target: 'n-b' }, { id: 'e2', source: 'n-b', target: 'n-c' }],
    },
  });
  await openBoard(page, 'Plot');
  await page.evaluate(() => window.dispatchEvent(new CustomEvent('canvasEdgeTypeChanged', { detail: 'step' })));
  await page.waitForFunction(() => document.querySelectorAll('#canvas .react-flow__edge-step').length === 2);
  await nodeLocator(page, 'n-s').locator('.canvas-node__top').dblclick();
  await page.waitForSelector('#editor.is-active');
  await page.waitForFunction(() => document.querySelector('#editor .editor-title')?.value === 'The Storm');
  await page.close();
});

test('the empty board\'s relationships map links the first character and scene; the hint stays dismissed', async ({ context, url }) => {
  const page = await newPage(context, url, { crdt: false });
  await openBoard(page, 'Plot');
  await page.getByRole('button', { name: 'Relationships map' }).click();
  const stored = await waitStored(page, (data) => data.nodes.length === 3);
  assert.deepEqual(
    stored.nodes.map((n) => [n.type, n.data.label, n.data.codexId ?? n.data.sceneId, n.position]),
    [
      ['character', 'Mara', 'cx-mara', { x: -160, y: -80 }],
      ['character', 'Mara', 'cx-mara', { x: 160, y: -80 }],
      ['scene', 'Arrival', 'sc-1', { x: 0, y: 100 }],
    ],
  );
  assert.match(await page.locator('#canvas .react-flow__node', { hasText: 'Arrival' }).innerText(), /POV: Mara/);
  // The hint gives way to the style panel of a selected node; a press on the board clears the selection.
  await page.locator('#canvas .react-flow__pane').click({ position: { x: 40, y: 600 } });
  await page.getByRole('button', { name: 'Got it' }).click();
  assert.equal(await page.evaluate(() => localStorage.getItem('qs_canvas_hint')), '1');
  await reloadBoard(page, 'Plot');
  assert.equal(await page.getByText('How the canvas works').count(), 0);
  await page.close();
});

let failed = 1;
try {
  failed = await runSuite(tests, { root: distDir, contextOptions: { viewport: { width: 1400, height: 900 }, acceptDownloads: true } });
} finally {
  await standIn.close();
}
process.exit(failed === 0 ? 0 : 1);
