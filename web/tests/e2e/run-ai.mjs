// Browser tests of the AI assistant against the production build in Debian's
// chromium (a plain browser: no desktop bridge), with every provider pointed
// at the stand-in servers: the release app is built here with those origins.
// Run: node tests/e2e/run-ai.mjs
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { runSuite } from './harness-server.mjs';
import { startAiStandIn } from '../stand-ins/aiProviders.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const webRoot = join(here, '..', '..');
const outDir = join(here, '.ai-dist');
const Y = createRequire(join(webRoot, 'package.json'))('yjs');

const standIn = await startAiStandIn();
Object.assign(process.env, standIn.env);
{
  const { build } = await import('vite');
  await build({ configFile: join(webRoot, 'vite.config.ts'), mode: 'production', logLevel: 'warn', build: { outDir, emptyOutDir: true } });
}

const KEY = 'sk-e2e-not-a-real-key';
const EDITOR = '#editor .novel-editor .ProseMirror';
const tests = [];
const test = (name, fn) => tests.push({ name, fn });

async function openEditor(page) {
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 20000 });
  const wizard = page.getByRole('dialog', { name: 'Welcome to Quillstead' });
  if (await wizard.isVisible().catch(() => false)) {
    await wizard.getByRole('button', { name: 'Continue' }).click();
    await wizard.getByRole('button', { name: 'Skip for now' }).click();
    await wizard.waitFor({ state: 'detached' });
  }
  await page.keyboard.press('Alt+2');
  await page.waitForSelector(EDITOR, { timeout: 30000 });
  await page.waitForFunction(() => !!document.querySelector('#editor .novel-editor')?.getAttribute('data-scene-id'), null, { timeout: 30000 });
}

/** A fresh app with an AI key in this tab's secure values, the editor open and the AI panel online. */
async function openWithKey(context, url, { crdt = false } = {}) {
  const page = await context.newPage();
  await page.addInitScript(
    ({ key, crdt: on }) => {
      sessionStorage.setItem('quillstead:secure:quillstead-ai-api-keys', JSON.stringify({ OpenRouter: key }));
      if (localStorage.getItem('qs_crdt_sync') === null) localStorage.setItem('qs_crdt_sync', on ? '1' : '0');
      localStorage.setItem('quillstead:tour:editor', 'done');
    },
    { key: KEY, crdt },
  );
  await page.goto(url);
  await openEditor(page);
  await page.locator('#editor .editor-right-panel:not(.is-hidden)').waitFor({ timeout: 2000 }).catch(async () => {
    await page.getByRole('button', { name: 'AI Assistant' }).click();
  });
  await page.locator('#editor .ai-rail__dot[data-state="online"]').waitFor({ timeout: 30000 });
  // The frame checks the connection once at start ("Hi"); later answers are the test's.
  await page.waitForFunction(() => document.querySelector('#editor .editor-ai-btn') !== null);
  await waitFor(() => standIn.chatRequests().some((r) => r.body?.messages?.at(-1)?.content === 'Hi'));
  await page.getByRole('tab', { name: 'Quick actions' }).waitFor();
  return page;
}

async function waitFor(condition, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await new Promise((r) => setTimeout(r, 50));
  }
}

const sceneText = (page) => page.locator(EDITOR).innerText();
const connectedButton = (page, name) => page.locator('#editor .ai-actions').getByRole('button', { name, exact: true });

test('a chat round trip streams the answer into the panel, through CORS as the providers answer it', async ({ context, url }) => {
  const page = await openWithKey(context, url);
  await page.getByRole('tab', { name: 'Chat' }).click();
  standIn.enqueue('OpenRouter', { pieces: ['The tide ', 'keeps ', 'her ', 'secrets.'], delayMs: 400 });
  await page.getByPlaceholder('Ask AI something...').fill('What does the sea know?');
  await page.getByRole('button', { name: 'Send' }).click();
  const answer = page.locator('#editor .chat-message.is-ai').last();
  await page.waitForFunction(() => {
    const text = [...document.querySelectorAll('#editor .chat-message.is-ai .chat-message__text')].at(-1)?.textContent ?? '';
    return text.startsWith('The tide') && !text.includes('secrets');
  });
  await waitFor(async () => (await answer.locator('.chat-message__text').innerText()) === 'The tide keeps her secrets.');
  const request = standIn.chatRequests('OpenRouter').at(-1);
  assert.equal(request.headers.authorization, `Bearer ${KEY}`);
  assert.match(request.headers['x-request-id'], /^qs_[0-9a-z]+_[0-9a-z]{5}$/);
  assert.ok(request.body.messages.at(-1).content.includes('User: What does the sea know?'));
  const preflight = standIn.preflights.find((p) => p.path === '/api/v1/chat/completions');
  assert.ok(preflight, 'the browser asked first');
  assert.equal(preflight.origin, new URL(url).origin);
  assert.match(preflight.headers, /authorization/);
  assert.match(preflight.headers, /x-request-id/);
  await page.close();
});

test('offline, the panel says so, the chat is locked and nothing is sent', async ({ context, url }) => {
  const page = await openWithKey(context, url);
  await page.getByRole('tab', { name: 'Chat' }).click();
  const asked = () => standIn.chatRequests().filter((r) => r.body?.messages?.at(-1)?.content !== 'Hi').length;
  const before = asked();
  await page.getByPlaceholder('Ask AI something...').fill('Anyone there?');
  await context.setOffline(true);
  await page.locator('#editor .ai-banner').filter({ hasText: 'AI offline — no internet. Cloud providers need a connection.' }).waitFor();
  await page.locator('#editor .ai-rail__dot[data-state="offline"]').waitFor();
  assert.equal(await page.getByPlaceholder('Ask AI something...').isDisabled(), true);
  assert.equal(await page.getByRole('button', { name: 'Send' }).isDisabled(), true);
  await page.getByPlaceholder('Ask AI something...').press('Enter').catch(() => {});
  await page.getByRole('tab', { name: 'Quick actions' }).click();
  await connectedButton(page, 'Continue scene').click();
  await page.getByText('AI offline — no internet connection.').waitFor();
  assert.equal(asked(), before);
  await context.setOffline(false);
  await page.close();
});

test('a quick action previews its text; Accept inserts it, Discard leaves the scene as it was', async ({ context, url }) => {
  const page = await openWithKey(context, url);
  const original = await sceneText(page);
  standIn.enqueue('OpenRouter', { text: 'Fog rolled in over the quay.' });
  await connectedButton(page, 'Continue scene').click();
  const preview = page.locator('#editor .text-action-preview');
  await preview.getByText('Fog rolled in over the quay.').waitFor();
  assert.equal(await sceneText(page), original);
  await preview.getByRole('button', { name: 'Discard' }).click();
  await preview.waitFor({ state: 'detached' });
  assert.equal(await sceneText(page), original);

  standIn.enqueue('OpenRouter', { text: 'Fog rolled in over the quay.' });
  await connectedButton(page, 'Continue scene').click();
  await preview.getByText('Fog rolled in over the quay.').waitFor();
  await preview.getByRole('button', { name: 'Insert into scene' }).click();
  await page.getByText('Content inserted').waitFor();
  assert.ok((await sceneText(page)).includes('Fog rolled in over the quay.'));
  await page.close();
});

test('a billing refusal shows its notice with the way to add credit, and inserts nothing', async ({ context, url }) => {
  const page = await openWithKey(context, url);
  const original = await sceneText(page);
  standIn.enqueue('OpenRouter', { status: 402, message: 'This key has no credit left.' });
  await connectedButton(page, 'Continue scene').click();
  await page.getByText('Insufficient credits').waitFor();
  await page.getByText('This key has no credit left.').waitFor();
  await page.getByRole('button', { name: 'Add credits →' }).waitFor();
  assert.equal(await page.locator('#editor .text-action-preview').count(), 0);
  assert.equal(await sceneText(page), original);
  await page.close();
});

test('a scene written from a template waits in the text preview; the writer\'s own template is saved and removed', async ({ context, url }) => {
  const page = await openWithKey(context, url);
  const original = await sceneText(page);
  await connectedButton(page, 'Scene templates').click();
  const dialog = page.getByRole('dialog', { name: 'Scene Templates' });
  await dialog.getByPlaceholder('Search templates…').fill('reveal');
  await dialog.getByText('4 templates').waitFor();
  await dialog.getByRole('option', { name: /World Reveal/ }).click();
  await dialog.getByRole('button', { name: 'Full draft' }).click();
  standIn.enqueue('OpenRouter', { text: 'The city hung beneath the cliff.' });
  await dialog.getByRole('button', { name: 'Use this template' }).click();
  await dialog.waitFor({ state: 'detached' });
  const preview = page.locator('#editor .text-action-preview');
  await preview.getByText('The city hung beneath the cliff.').waitFor();
  assert.equal(await sceneText(page), original, 'nothing reaches the scene before Insert');
  const asked = standIn.chatRequests().at(-1).body.messages.at(-1).content;
  assert.match(asked, /^Template: World Reveal/);
  assert.ok(asked.includes('Write a complete scene draft.'));
  assert.ok(asked.includes("Filter the world through one character's emotions"));
  await preview.getByRole('button', { name: 'Insert into scene' }).click();
  await page.getByText('Content inserted').waitFor();
  assert.ok((await sceneText(page)).endsWith('The city hung beneath the cliff.'));

  await page.locator('#editor .ai-actions').getByRole('button', { name: 'Save as template', exact: true }).click();
  await page.getByText(/^Saved ".+" as a template\.$/).waitFor();
  await connectedButton(page, 'Scene templates').click();
  await dialog.getByText('29 templates').waitFor();
  await dialog.getByRole('option', { name: /custom/ }).click();
  await dialog.getByRole('button', { name: 'Remove template' }).click();
  await page.getByRole('dialog', { name: 'Remove this template?' }).getByRole('button', { name: 'Remove template' }).click();
  await page.getByText('Template removed').waitFor();
  await dialog.getByText('28 templates').waitFor();
  assert.equal(await page.evaluate(() => localStorage.getItem('quillstead:templates:custom')), '[]');
  await page.close();
});

test('"Add scene from template" in a chapter row opens a new scene with the template\'s document, kept after a reload', async ({ context, url }) => {
  const page = await openWithKey(context, url);
  const before = await page.locator('#editor .structure-scene').count();
  await page.locator('#editor .structure-chapter-row').first().getByRole('button', { name: 'Add scene from template' }).click();
  await page.getByRole('menuitem', { name: 'Dialogue Scene' }).click();
  await page.locator(EDITOR).getByRole('heading', { name: 'Before the Conversation' }).waitFor();
  assert.equal(await page.locator('#editor .structure-scene').count(), before + 1);
  assert.ok((await sceneText(page)).includes('"You already know."'));
  const title = (await page.locator('#editor .structure-scene.is-active .structure-scene-title').innerText()).trim();
  await page.waitForFunction(() => window.__qsStoredText('scene-records').includes('You already know.'), null, { timeout: 30000 });
  await page.reload();
  await openEditor(page);
  await page.locator('#editor .structure-scene', { hasText: title }).click();
  await page.locator(EDITOR).getByRole('heading', { name: 'Before the Conversation' }).waitFor();
  await page.close();
});

/** The nodes of a canvas as the board reads them: the records, and in CRDT mode the canvas document. */
async function storedCanvasNodes(page, label) {
  const stored = await page.evaluate(() => ({
    domain: localStorage.getItem('quillstead:db:canvas'),
    docs: Object.fromEntries(Object.keys(localStorage).filter((k) => k.startsWith('quillstead:crdt:') && k.includes(':canvas:')).map((k) => [k, localStorage.getItem(k)])),
  }));
  const nodes = (JSON.parse(stored.domain ?? '{}').data?.nodes ?? []).filter((n) => n.data?.label === label);
  const inDocs = [];
  for (const [key, value] of Object.entries(stored.docs)) {
    if (key.includes('#updates')) continue;
    const doc = new Y.Doc();
    Y.applyUpdate(doc, Buffer.from(JSON.parse(value).stateBase64, 'base64'));
    // Logged updates: one list in older stores, else a key each.
    for (const log of JSON.parse(stored.docs[`${key}#updates`] ?? '[]')) Y.applyUpdate(doc, Buffer.from(log, 'base64'));
    for (const [logKey, log] of Object.entries(stored.docs)) if (logKey.startsWith(`${key}#updates:`)) Y.applyUpdate(doc, Buffer.from(log, 'base64'));
    doc.getMap('nodes').forEach((node, id) => inDocs.push({ canvasId: key.split(':canvas:')[1], id, data: JSON.parse(node.get('data')) }));
  }
  return { nodes, inDocs: inDocs.filter((n) => n.data.label === label) };
}

for (const crdt of [false, true]) {
  test(`CRDT ${crdt ? 'on' : 'off'}: canvas nodes accepted in the chat are on a real canvas after a reload`, async ({ context, url }) => {
    const page = await openWithKey(context, url, { crdt });
    await page.getByRole('tab', { name: 'Chat' }).click();
    const label = `Storm ${crdt ? 'on' : 'off'}`;
    standIn.enqueue('OpenRouter', {
      text: `Mapped. {"type":"canvas.add_nodes","nodes":[{"label":"${label}","type":"idea","group":"world"},{"label":"Wreck","type":"scene","group":"plot_event"}],"edges":[{"from":0,"to":1,"label":"causes"}]}`,
    });
    await page.getByPlaceholder('Ask AI something...').fill('Map the storm on the canvas');
    await page.getByRole('button', { name: 'Send' }).click();
    await page.getByRole('button', { name: 'Add to canvas' }).click();
    await page.getByText('Nodes added to canvas.').waitFor();
    await page.waitForFunction((l) => (localStorage.getItem('quillstead:db:canvas') ?? '').includes(l), label, { timeout: 30000 });
    await page.reload();
    await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 20000 });
    const { nodes, inDocs } = await storedCanvasNodes(page, label);
    assert.equal(nodes.length, 1);
    assert.match(nodes[0].canvasId ?? '', /^canvas-/);
    const canvases = await page.evaluate(() => JSON.parse(localStorage.getItem('quillstead:db:canvas') ?? '{}').data?.canvases ?? []);
    assert.ok(canvases.some((c) => c.id === nodes[0].canvasId), 'the canvas exists');
    if (crdt) assert.deepEqual(inDocs.map((n) => [n.id, n.canvasId]), [[nodes[0].id, nodes[0].canvasId]]);
    await page.close();
  });
}

let failed = 1;
try {
  failed = await runSuite(tests, { root: outDir, contextOptions: { viewport: { width: 1400, height: 900 } } });
} finally {
  await standIn.close();
}
process.exit(failed === 0 ? 0 : 1);
