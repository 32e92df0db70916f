// Browser tests of the Codex page against the production build in Debian's
// chromium (a plain browser: no desktop bridge), with the CRDT path on and off
// and the AI providers pointed at the stand-in servers: the release app is
// built here with those origins. Run: node tests/e2e/run-codex.mjs
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite, seedStorage, waitForApp } from './harness-server.mjs';
import { startAiStandIn } from '../stand-ins/aiProviders.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const webRoot = join(here, '..', '..');
const distDir = join(here, '.codex-dist');

const standIn = await startAiStandIn();
Object.assign(process.env, standIn.env);
{
  const { build } = await import('vite');
  await build({ configFile: join(webRoot, 'vite.config.ts'), mode: 'production', logLevel: 'warn', build: { outDir: distDir, emptyOutDir: true } });
}

const PROJECT_ID = 'novel-1';
const tests = [];
const test = (name, fn) => tests.push({ name, fn });

const paragraph = (text) => ({ type: 'paragraph', content: [{ type: 'text', text }] });
const doc = (...texts) => JSON.stringify({ type: 'doc', content: texts.map(paragraph) });
const AT = '2026-01-01T00:00:00.000Z';

/** Two scenes with dialogue and names, three entries: Mara (alias Captain), Tomas, Eldoria. */
function fixture() {
  const entry = (id, type, name, more = {}) => ({ id, projectId: PROJECT_ID, type, name, emoji: '✨', description: '', tags: [], aliases: [], fields: {}, linkedScenes: [], ...more });
  const scene = (id, title, order, tags) => ({ id, chapterId: 'ch-1', title, status: 'draft', wordCount: 20, pov: '', act: 1, tags, tension: 0, synopsis: '', order });
  return {
    projects: [{ id: PROJECT_ID, title: 'Harbor Lights', genre: '', emoji: '📘', cover: '', words: 40, chapters: 1, progress: 0, updatedAt: AT }],
    chapters: [{ id: 'ch-1', projectId: PROJECT_ID, title: 'Chapter 1', order: 1, updatedAt: AT }],
    scenes: [scene('s-1', 'Arrival', 1, ['mara', 'harbor']), scene('s-2', 'Storm', 2, ['Captain'])],
    'scene-records': [
      { id: 's-1', title: 'Arrival', wordCount: 20, updatedAt: AT, content: doc('"We sail at dawn," said Mara.', 'The ship left for Black Harbor before the bells.', '"Why?" asked Tomas.') },
      { id: 's-2', title: 'Storm', wordCount: 20, updatedAt: AT, content: doc('Nobody in Black Harbor slept that night.', '"Because the storm is coming," said Mara.', 'They watched the Eldorian flags and the Eldorian ships.') },
    ],
    codex: [
      entry('c-mara', 'character', 'Mara', { aliases: ['Captain'], tags: ['crew'], description: 'Keeps the harbor light.' }),
      entry('c-tomas', 'character', 'Tomas'),
      entry('c-eldoria', 'location', 'Eldoria'),
    ],
  };
}

async function newPage(context, url, crdt, { aiKey } = {}) {
  const page = await context.newPage();
  if (aiKey) {
    await page.addInitScript((key) => sessionStorage.setItem('quillstead:secure:quillstead-ai-api-keys', JSON.stringify({ OpenRouter: key })), aiKey);
  }
  await seedStorage(page, {
    domains: fixture(),
    keys: { 'quillstead:lastProject': PROJECT_ID, [`quillstead:lastScene:${PROJECT_ID}`]: 's-1', qs_crdt_sync: crdt ? '1' : '0' },
  });
  await page.goto(url);
  await openCodex(page);
  return page;
}

async function openCodex(page) {
  await waitForApp(page);
  await page.keyboard.press('Alt+3');
  await page.waitForSelector('#codex .codex-card, #codex .codex-row[data-entry-id]', { timeout: 30000 });
}

const codex = (page) => page.locator('#codex');
const card = (page, name) => codex(page).locator('.codex-card', { has: page.locator('.codex-card__name', { hasText: new RegExp(`^${name}$`) }) });
const panel = (page) => codex(page).locator('aside.detail');
const cardNames = (page) => codex(page).locator('.codex-card__name').allTextContents();
const storedCodex = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('quillstead:db:codex') ?? '{"data":[]}').data);

async function openEntry(page, name) {
  await card(page, name).click();
  await panel(page).locator('.codex-editor__name', { hasText: name }).waitFor();
}

/** Waits until the stored codex domain satisfies `check` (the flush runs 2000 ms after a change). */
async function waitForStored(page, check, what) {
  await page.waitForFunction(
    ([source]) => {
      const entries = JSON.parse(localStorage.getItem('quillstead:db:codex') ?? '{"data":[]}').data;
      return new Function('entries', `return (${source})(entries)`)(entries);
    },
    [check.toString()],
    { timeout: 30000 },
  ).catch(() => {
    throw new Error(`stored codex never showed: ${what}`);
  });
}

for (const crdt of [false, true]) {
  const mode = crdt ? 'CRDT on' : 'CRDT off';

  test(`${mode}: create, edit, tag, alias and an undone delete survive a reload`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    await codex(page).getByRole('button', { name: '+ Add' }).click();
    const dialog = page.getByRole('dialog', { name: 'New Codex entry' });
    await dialog.getByRole('button', { name: 'Create' }).click();
    await dialog.getByText('Please enter a name.').waitFor();
    await dialog.getByPlaceholder('Name', { exact: true }).fill('Zora Vell');
    await dialog.getByPlaceholder('Description').fill('Night pilot.');
    await dialog.getByPlaceholder('Tags (comma separated)').fill('pilot, rebel');
    await dialog.getByPlaceholder('John, Johnny, Mr. Smith, nicknames, declined forms...').fill('Zo, the pilot');
    await dialog.getByRole('button', { name: 'Create' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.getByText('Entry created').first().waitFor();
    assert.equal((await cardNames(page))[0], 'Zora Vell');

    // Typed and left by switching pages, never by leaving the field.
    await panel(page).getByLabel('DESCRIPTION').fill('Flies the night mail.');
    const tags = panel(page).getByLabel('TAGS');
    await tags.click();
    await page.keyboard.press('End');
    await page.keyboard.type(', smuggler,');
    assert.equal(await tags.inputValue(), 'pilot, rebel, smuggler,');
    await page.keyboard.press('Alt+1');
    await page.waitForFunction(() => document.querySelector('section.screen.is-active')?.id === 'dashboard');

    await page.keyboard.press('Alt+3');
    await openEntry(page, 'Eldoria');
    await panel(page).getByRole('button', { name: 'Delete entry' }).click();
    await card(page, 'Eldoria').waitFor({ state: 'detached' });
    await page.getByRole('button', { name: 'Undo' }).click();
    await card(page, 'Eldoria').waitFor();
    assert.deepEqual(await cardNames(page), ['Eldoria', 'Mara', 'Tomas', 'Zora Vell']);

    await waitForStored(page, (entries) => entries.some((e) => e.name === 'Zora Vell' && e.description === 'Flies the night mail.' && e.tags.join() === 'pilot,rebel,smuggler'), 'the edited entry');
    // The undone deletion's timer would have run by now.
    await page.waitForTimeout(5200);
    await page.reload();
    await openCodex(page);
    await openEntry(page, 'Zora Vell');
    assert.equal(await panel(page).getByLabel('DESCRIPTION').inputValue(), 'Flies the night mail.');
    assert.equal(await panel(page).getByLabel('TAGS').inputValue(), 'pilot, rebel, smuggler');
    assert.equal(await panel(page).getByLabel('Name variants').inputValue(), 'Zo, the pilot');
    await card(page, 'Eldoria').waitFor();
    await page.close();
  });

  test(`${mode}: an edit still in its field is stored when the window goes`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    await openEntry(page, 'Tomas');
    await panel(page).getByLabel('DESCRIPTION').fill('Rows the ferry.');
    await page.reload();
    await openCodex(page);
    await openEntry(page, 'Tomas');
    assert.equal(await panel(page).getByLabel('DESCRIPTION').inputValue(), 'Rows the ferry.');
    await page.close();
  });

  test(`${mode}: a deletion waiting for its undo is carried out when the window goes`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    await openEntry(page, 'Tomas');
    await panel(page).getByRole('button', { name: 'Delete entry' }).click();
    await page.getByText('"Tomas" deleted').waitFor();
    await page.reload();
    await openCodex(page);
    assert.deepEqual((await cardNames(page)).sort(), ['Eldoria', 'Mara']);
    assert.ok(!(await storedCodex(page)).some((e) => e.id === 'c-tomas'));
    await page.close();
  });

  test(`${mode}: an avatar picture becomes a thumbnail; unusable files are refused`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    await openEntry(page, 'Mara');
    const picker = () => panel(page).getByRole('dialog', { name: 'EMOJI OR IMAGE' });
    const choose = async (file) => {
      await panel(page).getByRole('button', { name: 'Change' }).click();
      await picker().getByRole('tab', { name: 'Image' }).click();
      await picker().locator('input[type="file"]').setInputFiles(file);
    };
    await choose({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('not a picture') });
    await picker().getByText('Please choose an image file.').waitFor();
    await choose({ name: 'huge.png', mimeType: 'image/png', buffer: Buffer.alloc(12 * 1024 * 1024, 1) });
    await picker().getByText('Image must be under 10 MB.').waitFor();
    await choose({ name: 'broken.png', mimeType: 'image/png', buffer: Buffer.from('this is no png at all') });
    await picker().getByText('This image could not be read. Please choose another one.').waitFor();
    assert.equal((await storedCodex(page)).find((e) => e.id === 'c-mara')?.image, undefined, 'nothing stored in its place');

    const jpeg = await page.evaluate(async () => {
      const canvas = new OffscreenCanvas(4000, 3000);
      const context2d = canvas.getContext('2d');
      context2d.fillStyle = '#3366aa';
      context2d.fillRect(0, 0, 4000, 3000);
      const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.9 });
      return [...new Uint8Array(await blob.arrayBuffer())];
    });
    await choose({ name: 'photo.jpg', mimeType: 'image/jpeg', buffer: Buffer.from(jpeg) });
    await picker().waitFor({ state: 'detached' });
    const shown = panel(page).locator('.codex-avatar-btn img');
    await shown.waitFor();
    assert.deepEqual(await shown.evaluate((img) => [img.naturalWidth, img.naturalHeight]), [256, 192]);
    await waitForStored(page, (entries) => /^data:image\/jpeg;base64,/.test(entries.find((e) => e.id === 'c-mara')?.image ?? ''), 'the thumbnail');
    const kept = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const open = indexedDB.open('quillstead-codex-images', 1);
          open.onsuccess = () => {
            const get = open.result.transaction('images').objectStore('images').get('c-mara');
            get.onsuccess = () => resolve(typeof get.result === 'string' ? get.result.length : 0);
          };
        }),
    );
    assert.ok(kept > (await storedCodex(page)).find((e) => e.id === 'c-mara').image.length, 'the full picture is kept aside');

    await page.reload();
    await openCodex(page);
    await card(page, 'Mara').locator('img.codex-avatar--image').waitFor();
    await page.close();
  });

  test(`${mode}: an entry made here is highlighted in the scene text`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    await codex(page).getByRole('button', { name: '+ Add' }).click();
    const dialog = page.getByRole('dialog', { name: 'New Codex entry' });
    await dialog.getByPlaceholder('Name', { exact: true }).fill('Black Harbor');
    await dialog.getByRole('button', { name: 'Create' }).click();
    await dialog.waitFor({ state: 'detached' });
    const id = await card(page, 'Black Harbor').getAttribute('data-entry-id');
    await page.keyboard.press('Alt+2');
    const mark = page.locator(`#editor .ProseMirror [data-codex="${id}"]`);
    await mark.first().waitFor({ timeout: 8000 });
    assert.equal(await mark.first().innerText(), 'Black Harbor');
    await page.close();
  });
}

test('CRDT on: an entry edited in the editor shows its new name here, also after a reload', async ({ context, url }) => {
  const page = await newPage(context, url, true);
  await openEntry(page, 'Mara');
  await panel(page).getByRole('button', { name: 'Edit in editor' }).click();
  await page.waitForSelector('#editor .editor-layout[data-mode="codex"]', { timeout: 8000 });
  const title = page.locator('#editor .editor-title');
  assert.equal(await title.inputValue(), 'Mara');
  await page.waitForFunction(() => document.querySelector('#editor .ProseMirror')?.textContent === 'Keeps the harbor light.');
  await title.fill('Mara Vell');
  await waitForStored(page, (entries) => entries.some((e) => e.id === 'c-mara' && e.name === 'Mara Vell'), 'the rename');
  await page.keyboard.press('Alt+3');
  await card(page, 'Mara Vell').waitFor();
  await page.reload();
  await openCodex(page);
  await card(page, 'Mara Vell').waitFor();
  await page.close();
});

test('linked scenes come from tags and aliases; both analyses read the whole manuscript', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  await openEntry(page, 'Mara');
  // The scenes an entry is linked to are worked out after the entry shows.
  await page.waitForFunction(() => /MENTIONED IN SCENES\s*2/.test(document.querySelector('#codex aside.detail .codex-field--mentions')?.innerText ?? ''));

  const voice = panel(page).getByRole('region', { name: 'Voice Report' });
  await voice.getByText("Run scan to analyse Mara's dialogue voice across all scenes.").waitFor();
  await voice.getByRole('button', { name: 'Run scan' }).click();
  await voice.getByText('Lines: 2').waitFor();
  assert.match(await voice.innerText(), /Words: 9\s+Avg line: 4\.5w\s+Verbosity: terse/);

  const world = panel(page).getByRole('region', { name: 'World-Building Scan' });
  await world.getByRole('button', { name: 'Scan project' }).click();
  await world.getByText('Mentioned: 2× across scenes').waitFor();
  assert.match(await world.innerText(), /Type: character/);
  await world.getByText('Undocumented entities').waitFor();
  const undocumented = await world.locator('.codex-analysis__entity-head').allInnerTexts();
  assert.deepEqual(undocumented.map((text) => text.replace(/\s+/g, ' ').trim()), ['Black Harbor 2× Suggest →', 'Eldorian 2× Suggest →']);

  // The variant warning shows on the entry it concerns.
  await openEntry(page, 'Eldoria');
  const worldOfEldoria = panel(page).getByRole('region', { name: 'World-Building Scan' });
  await worldOfEldoria.getByText('"Eldoria" not detected in scene text.').waitFor();
  await worldOfEldoria.getByText('⚠ "Eldorian" may be a variant of Codex entry "Eldoria". Verify or add alias.').waitFor();
  assert.equal(await panel(page).getByRole('region', { name: 'Voice Report' }).count(), 0, 'no voice report for a location');
  await page.close();
});

async function waitFor(condition, what, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(`never happened: ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

const lastAsked = () => standIn.chatRequests().at(-1)?.body?.messages?.at(-1)?.content ?? '';

test('the AI voice check and suggestions stream their answers; a request that fails shows as failed, never as an answer', async ({ context, url }) => {
  const page = await newPage(context, url, false, { aiKey: 'sk-e2e-not-a-real-key' });
  // The frame checks the connection once at start ("Hi"); later answers are the test's.
  await waitFor(() => standIn.chatRequests().some((r) => r.body?.messages?.at(-1)?.content === 'Hi'), 'the connection check');
  await openEntry(page, 'Mara');

  const voice = panel(page).getByRole('region', { name: 'Voice Report' });
  await voice.getByRole('button', { name: 'Run scan' }).click();
  await voice.getByText('Lines: 2').waitFor();
  standIn.enqueue('OpenRouter', { pieces: ['Mara stays ', 'terse ', 'and steady.'], delayMs: 300 });
  await voice.getByRole('button', { name: 'AI voice check →' }).click();
  await voice.getByRole('button', { name: 'Analysing…' }).waitFor();
  await voice.getByText('Mara stays terse and steady.').waitFor();
  await voice.getByRole('button', { name: 'AI voice check →' }).waitFor();
  const asked = lastAsked();
  assert.match(asked, /^Character: Mara\nEstablished voice profile: terse speaker, \w+ register, \d+% contractions\n/);
  assert.match(asked, /"We sail at dawn,?"\n"Because the storm is coming,?"/);
  assert.doesNotMatch(asked, /Why\?/, "another character's line");

  const world = panel(page).getByRole('region', { name: 'World-Building Scan' });
  await world.getByRole('button', { name: 'Scan project' }).click();
  const harbor = world.locator('.codex-analysis__entity[data-surface="Black Harbor"]');
  await harbor.waitFor();
  // The connection drops after the first pieces: what arrived is no answer.
  standIn.enqueue('OpenRouter', { pieces: ['1. Harbor master ', 'keeps ', 'the light.'], delayMs: 200, dropAfter: 2 });
  await harbor.getByRole('button', { name: 'Suggest →' }).click();
  await harbor.getByRole('alert').waitFor();
  assert.match(await harbor.getByRole('alert').innerText(), /^AI error: .+/);
  assert.doesNotMatch(await harbor.innerText(), /Harbor master/);
  await page.locator('.toast-host .toast.error .toast-title', { hasText: /^AI error$/ }).waitFor();
  assert.match(lastAsked(), /^Story: "Harbor Lights"\nEntity type: \w+\nEntity name: "Black Harbor"\n\nContext from scene:\nThe ship left for Black Harbor before the bells\.\nNobody in Black Harbor slept that night\.\n/);

  // Asked again, the answer takes the failure's place.
  standIn.enqueue('OpenRouter', { text: 'A walled port of smugglers.' });
  await harbor.getByRole('button', { name: 'Suggest →' }).click();
  await harbor.getByText('A walled port of smugglers.').waitFor();
  assert.equal(await harbor.getByRole('alert').count(), 0);
  await page.close();
});

test('custom types: added once, refused when too long or taken, kept while in use', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  const types = codex(page).locator('nav.codex-types');
  const addType = async (name) => {
    await types.getByRole('button', { name: '+ New Type' }).click();
    await types.getByPlaceholder('Type name (max 25)').fill(name);
    await page.keyboard.press('Enter');
  };
  await addType('Faction');
  await types.getByRole('button', { name: /^Faction\s*0$/ }).waitFor();
  await addType('faction');
  await types.getByText('Type already exists').waitFor();
  await types.getByPlaceholder('Type name (max 25)').fill('x'.repeat(26));
  await page.keyboard.press('Enter');
  await types.getByText('Max 25 characters').waitFor();
  await page.keyboard.press('Escape');

  await openEntry(page, 'Tomas');
  await panel(page).getByRole('button', { name: 'TYPE' }).click();
  await page.getByRole('option', { name: 'Faction' }).click();
  await types.getByRole('button', { name: /^Faction\s*1$/ }).waitFor();
  await card(page, 'Tomas').locator('.codex-card__badge', { hasText: 'FAC' }).waitFor();
  await types.getByRole('button', { name: 'Delete type "Faction"' }).click();
  await types.getByRole('button', { name: 'Yes' }).click();
  await page.getByText('Cannot delete "Faction" — entries use it').waitFor();
  await waitForStored(page, (entries) => entries.find((e) => e.id === 'c-tomas')?.type === 'Faction', 'the new type');
  await page.close();
});

test('the list view and its dragged order are remembered', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  await codex(page).getByRole('button', { name: '≡ List' }).click();
  const rowNames = () => codex(page).locator('.codex-row[data-entry-id] .codex-row__name span:last-child').allInnerTexts();
  assert.deepEqual((await rowNames()).map((n) => n.trim()), ['Mara', 'Tomas', 'Eldoria']);
  const handle = codex(page).locator('.codex-row[data-entry-id="c-eldoria"] .codex-row__handle');
  const target = codex(page).locator('.codex-row[data-entry-id="c-mara"]');
  await codex(page).locator('.codex-row[data-entry-id="c-eldoria"]').hover();
  const from = await handle.boundingBox();
  const to = await target.boundingBox();
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  for (let step = 1; step <= 12; step += 1) await page.mouse.move(from.x + from.width / 2, from.y + (to.y + 4 - from.y) * (step / 12));
  await page.mouse.up();
  await page.waitForFunction((key) => localStorage.getItem(key) !== null, `quillstead:codex:order:${PROJECT_ID}`);
  // The order is stored as the drop lands; the list may draw it a moment later.
  await codex(page).locator('.codex-row[data-entry-id]').first().filter({ hasText: 'Eldoria' }).waitFor({ timeout: 60000 }).catch(() => null);
  assert.deepEqual((await rowNames()).map((n) => n.trim()), ['Eldoria', 'Mara', 'Tomas']);

  await page.reload();
  await waitForApp(page);
  await page.keyboard.press('Alt+3');
  await codex(page).locator('.codex-row[data-entry-id]').first().waitFor();
  assert.deepEqual((await rowNames()).map((n) => n.trim()), ['Eldoria', 'Mara', 'Tomas']);
  await page.close();
});

let failed = 1;
try {
  failed = await runSuite(tests, { root: distDir, contextOptions: { viewport: { width: 1400, height: 900 } } });
} finally {
  await standIn.close();
}
process.exit(failed === 0 ? 0 : 1);
