// Browser tests of the editor page against the production build in Debian's
// chromium (a plain browser: no desktop bridge), with the CRDT path on and off.
// Build first: cd web && npx vite build. Run: node tests/e2e/run-editor.mjs
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite } from './harness-server.mjs';

const distDir = join(fileURLToPath(new URL('.', import.meta.url)), '..', '..', '..', 'dist');
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
const EDITOR = '#editor .novel-editor .ProseMirror';

async function openEditor(page) {
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 15000 });
  const wizard = page.getByRole('dialog', { name: 'Welcome to Quillstead' });
  if (await wizard.isVisible().catch(() => false)) {
    await wizard.getByRole('button', { name: 'Continue' }).click();
    await wizard.getByRole('button', { name: 'Skip for now' }).click();
    await wizard.waitFor({ state: 'detached' });
  }
  await page.keyboard.press('Alt+2');
  await page.waitForSelector(EDITOR, { timeout: 8000 });
  await page.waitForFunction(() => !!document.querySelector('#editor .novel-editor')?.getAttribute('data-scene-id'), null, { timeout: 8000 });
}

async function newPage(context, url, crdt) {
  const page = await context.newPage();
  await page.addInitScript((value) => {
    if (localStorage.getItem('qs_crdt_sync') === null) localStorage.setItem('qs_crdt_sync', value);
  }, crdt ? '1' : '0');
  await page.goto(url);
  await openEditor(page);
  return page;
}

const editorText = (page) => page.locator(EDITOR).innerText();
const openScene = async (page, title) => {
  await page.locator('#editor .structure-scene', { hasText: title }).first().click();
  await page.waitForFunction((t) => document.querySelector('#editor .editor-title')?.value === t, title);
  await page.waitForFunction(() => {
    const box = document.querySelector('#editor .novel-editor');
    return box?.getAttribute('data-scene-id') && document.querySelector('#editor .structure-scene.is-active');
  });
};
const sceneTitles = (page) => page.locator('#editor .structure-scene .structure-scene-title').allInnerTexts();
async function typeAtEnd(page, text) {
  await page.locator(EDITOR).click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
}

/**
 * Waits for the autosave of a change just made: the status leaves "saved" for
 * the autosave's delay, then comes back once the text is stored. No reload or
 * page change is involved, so only the autosave can have stored it.
 */
async function waitForAutosave(page) {
  const STATUS = '#editor .editor-save-status';
  await page.waitForFunction((s) => document.querySelector(s)?.dataset.status !== 'saved', STATUS, { timeout: 30_000 });
  await page.waitForFunction((s) => document.querySelector(s)?.dataset.status === 'saved', STATUS, { timeout: 60_000 });
}

/** Waits until the scene records in storage hold the text (the write has landed). */
const waitForStoredText = (page, text) =>
  page.waitForFunction((t) => window.__qsStoredText('scene-records').includes(t), text, { timeout: 30_000 });

for (const crdt of [false, true]) {
  const mode = crdt ? 'CRDT on' : 'CRDT off';

  test(`${mode}: typed text is there after 5000 ms and a reload`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    await typeAtEnd(page, ' Words that must survive.');
    await waitForAutosave(page);
    assert.match(await page.locator('#editor .editor-save-status').innerText(), /Saved/);
    const title = await page.locator('#editor .editor-title').inputValue();
    await page.reload();
    await openEditor(page);
    await openScene(page, title);
    assert.match(await editorText(page), /Words that must survive\./);
    await page.close();
  });

  test(`${mode}: a renamed scene shows the save status, and keeps its title after a reload`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    const titleField = page.locator('#editor .editor-title');
    await titleField.fill('The harbour at night');
    await waitForAutosave(page);
    await page.reload();
    await openEditor(page);
    assert.ok((await sceneTitles(page)).includes('The harbour at night'), 'the tree lists the new title');
    await openScene(page, 'The harbour at night');
    await page.close();
  });

  test(`${mode}: switching scenes by search before 5000 ms loses nothing`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    const [first, second] = await sceneTitles(page);
    await openScene(page, first);
    await typeAtEnd(page, ' Written just before the search.');
    await page.keyboard.press('Control+k');
    const search = page.getByRole('dialog', { name: 'Global search' });
    await search.locator('input').fill(second);
    await search.getByRole('option').first().waitFor();
    await page.keyboard.press('Enter');
    await page.waitForFunction((t) => document.querySelector('#editor .editor-title')?.value === t, second);
    await waitForStoredText(page, 'Written just before the search.');
    await page.reload();
    await openEditor(page);
    await openScene(page, first);
    assert.match(await editorText(page), /Written just before the search\./);
    await page.close();
  });

  test(`${mode}: a cleared scene stays empty after a reload`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    const title = await page.locator('#editor .editor-title').inputValue();
    await page.locator(EDITOR).click();
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Backspace');
    await waitForAutosave(page);
    await page.reload();
    await openEditor(page);
    await openScene(page, title);
    assert.equal((await editorText(page)).trim(), '');
    await page.close();
  });

  test(`${mode}: a pasted javascript: link stays inert`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    const before = page.url();
    await page.locator(EDITOR).click();
    await page.evaluate((selector) => {
      const target = document.querySelector(selector);
      const data = new DataTransfer();
      data.setData('text/html', '<p><a href="javascript:window.__qsPwned=1">click me</a> and <a href="https://example.org">safe</a></p>');
      data.setData('text/plain', 'click me and safe');
      target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, EDITOR);
    await page.waitForFunction((s) => document.querySelector(s)?.textContent?.includes('click me'), EDITOR);
    assert.equal(await page.locator(`${EDITOR} a[href^="javascript"]`).count(), 0);
    await page.locator(EDITOR).getByText('click me').click();
    await page.waitForTimeout(200);
    assert.equal(page.url(), before);
    assert.equal(await page.evaluate(() => window.__qsPwned), undefined);
    await page.close();
  });

  test(`${mode}: Ctrl+S stores the text at once`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    const title = await page.locator('#editor .editor-title').inputValue();
    await typeAtEnd(page, ' Saved by hand.');
    await page.keyboard.press('Control+s');
    await page.getByText('Scene saved').first().waitFor({ timeout: 3000 });
    assert.match(await page.locator('#editor .editor-save-status').innerText(), /Saved/);
    await page.reload();
    await openEditor(page);
    await openScene(page, title);
    assert.match(await editorText(page), /Saved by hand\./);
    await page.close();
  });

  test(`${mode}: undo and redo belong to the scene, by key and by toolbar`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    const [first, second] = await sceneTitles(page);
    await openScene(page, first);
    const before = await editorText(page);
    const undoButton = page.getByRole('button', { name: 'Undo (Ctrl+Z)' });
    assert.equal(await undoButton.isDisabled(), true, 'nothing to undo right after the load');
    await typeAtEnd(page, ' Take me back.');
    await page.waitForFunction(() => !document.querySelector('#editor button[aria-label="Undo (Ctrl+Z)"]')?.disabled);
    await page.keyboard.press('Control+z');
    await page.waitForFunction(([s, t]) => document.querySelector(s)?.innerText === t, [EDITOR, before]);
    await page.keyboard.press('Control+Shift+z');
    await page.waitForFunction((s) => document.querySelector(s)?.innerText.includes('Take me back.'), EDITOR);
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+y');
    await page.waitForFunction((s) => document.querySelector(s)?.innerText.includes('Take me back.'), EDITOR);
    await undoButton.click();
    await page.waitForFunction(([s, t]) => document.querySelector(s)?.innerText === t, [EDITOR, before]);
    await page.getByRole('button', { name: /^Redo/ }).click();
    await page.waitForFunction((s) => document.querySelector(s)?.innerText.includes('Take me back.'), EDITOR);

    // Another scene starts with no history: thirty presses change nothing.
    await openScene(page, second);
    const secondText = await editorText(page);
    await page.locator(EDITOR).click();
    for (let i = 0; i < 30; i += 1) await page.keyboard.press('Control+z');
    assert.equal(await editorText(page), secondText);
    assert.equal(await undoButton.isDisabled(), true);
    // The first scene's text was written when the second opened.
    await waitForStoredText(page, 'Take me back.');
    // Whatever a press might have changed is stored before the reload looks.
    await page.waitForFunction(() => document.querySelector('#editor .editor-save-status')?.dataset.status === 'saved', null, { timeout: 60_000 });
    await page.reload();
    await openEditor(page);
    await openScene(page, second);
    assert.equal(await editorText(page), secondText);
    await openScene(page, first);
    assert.match(await editorText(page), /Take me back\./);
    await page.close();
  });

  test(`${mode}: a codex entry made from a selection opens in the editor without touching the scene`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    const title = await page.locator('#editor .editor-title').inputValue();
    await typeAtEnd(page, ' Zorblat');
    await page.keyboard.press('Shift+Control+ArrowLeft');
    await page.getByRole('button', { name: 'Add to Codex' }).click();
    const dialog = page.getByRole('dialog', { name: 'Add to Codex' });
    assert.equal(await dialog.getByLabel('Name').inputValue(), 'Zorblat');
    await dialog.getByLabel('Description').fill('A lighthouse keeper.');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await dialog.waitFor({ state: 'detached' });
    const sceneBefore = await editorText(page);
    await page.locator(`${EDITOR} [data-codex]`, { hasText: 'Zorblat' }).first().click();
    await page.waitForSelector('#editor .editor-layout[data-mode="codex"]');
    assert.equal(await page.locator('#editor .editor-title').inputValue(), 'Zorblat');
    await page.waitForFunction((s) => document.querySelector(s)?.textContent === 'A lighthouse keeper.', EDITOR);
    await page.locator(EDITOR).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.press('Enter');
    await page.keyboard.type('Second line.');
    await waitForAutosave(page);
    assert.match(await page.locator('#editor .editor-save-status').innerText(), /Saved/);
    await page.getByRole('button', { name: '← Back to scene' }).click();
    await page.waitForSelector('#editor .editor-layout[data-mode="scene"]');
    await page.waitForFunction((s) => document.querySelector(s)?.textContent?.includes('Zorblat'), EDITOR);
    assert.equal(await editorText(page), sceneBefore);
    await page.reload();
    await openEditor(page);
    await openScene(page, title);
    const text = await editorText(page);
    assert.match(text, /Zorblat/);
    assert.doesNotMatch(text, /lighthouse|Second line/);
    const stored = await page.evaluate(() => localStorage.getItem('quillstead:db:codex') ?? '');
    assert.ok(stored.includes('A lighthouse keeper.') && stored.includes('Second line.'), 'the description is stored');
    assert.ok(!stored.includes('A lighthouse keeper.Second line.'), 'its lines stay apart');
    await page.close();
  });
}

/** Local storage that refuses the program's writes while `window.__qsFull` is set, as a full disk does. */
const FULL_STORAGE = () => {
  const real = Storage.prototype.setItem;
  window.__qsFull = false;
  Storage.prototype.setItem = function (key, value) {
    if (window.__qsFull && String(key).startsWith('quillstead:')) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return real.call(this, key, value);
  };
};

for (const crdt of [false, true]) {
  const mode = crdt ? 'CRDT on' : 'CRDT off';
  test(`${mode}: storage full: Ctrl+S says it failed with one toast, "Save failed — retry?" retries, and "Saved" follows once it lands`, async ({ context, url }) => {
    await context.addInitScript(FULL_STORAGE);
    const page = await newPage(context, url, crdt);
    const title = await page.locator('#editor .editor-title').inputValue();
    await page.evaluate(() => (window.__qsFull = true));
    await typeAtEnd(page, ' Typed while the disk is full.');
    await page.keyboard.press('Control+s');
    const status = page.locator('#editor .editor-save-status');
    await page.waitForFunction(() => document.querySelector('#editor .editor-save-status')?.textContent?.includes('Save failed — retry?'));
    const toasts = page.locator('.toast-host .toast');
    await toasts.first().waitFor();
    await page.waitForTimeout(500);
    assert.equal(await toasts.count(), 1, 'one toast for one failed save');
    assert.equal(await toasts.first().getAttribute('role'), 'alert');
    assert.match(await toasts.first().innerText(), /Save failed — retry\?/);
    assert.match(await toasts.first().innerText(), /no room left on the disk/);
    assert.equal(await toasts.first().getByRole('button', { name: 'Retry' }).count(), 1);
    assert.match(await page.locator('.topbar').innerText(), /Save failed/);
    // The cause is told once in the lasting notice, the raw text only under its details.
    const notice = page.locator('[data-notice="save-problem"]');
    await notice.waitFor();
    assert.equal((await page.locator('body').innerText()).split('The quota has been exceeded.').length - 1 <= 1, true);

    await page.evaluate(() => (window.__qsFull = false));
    assert.equal(await status.evaluate((el) => el.tagName), 'BUTTON');
    await status.click();
    await page.waitForFunction(() => document.querySelector('#editor .editor-save-status')?.textContent?.includes('Saved'));
    await notice.waitFor({ state: 'detached' });
    await page.reload();
    await openEditor(page);
    await openScene(page, title);
    assert.match(await editorText(page), /Typed while the disk is full\./);
    await page.close();
  });
}

test('CRDT off: a write that lands after a failed one turns the status back to "Saved" by itself', async ({ context, url }) => {
  await context.addInitScript(FULL_STORAGE);
  const page = await newPage(context, url, false);
  await page.evaluate(() => (window.__qsFull = true));
  await typeAtEnd(page, ' Waiting for room.');
  await page.waitForFunction(() => document.querySelector('#editor .editor-save-status')?.textContent?.includes('Save failed'), null, { timeout: 15000 });
  await page.evaluate(() => (window.__qsFull = false));
  // Another part of the program writes (here: a scene's details), and it lands.
  await page.locator('#editor .editor-rail-btn[title="SCENE DETAILS"]').click();
  await page.getByLabel('POV').fill('Mara');
  await page.waitForFunction(() => document.querySelector('#editor .editor-save-status')?.textContent?.includes('Saved'), null, { timeout: 15000 });
  await page.close();
});

test('data that cannot be read is named, with Retry and its kept copy, and no fresh start is offered over it', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  await page.evaluate(() => localStorage.setItem('quillstead:db:projects', '{"schemaVersion":1,"savedAt":"2026-01-01T00:00:00.000Z","data":[{"id":"p1","title":"Lost'));
  await page.reload();
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]');
  const notice = page.locator('[data-notice="data-problem"]');
  await notice.waitFor();
  assert.match(await notice.innerText(), /could not read your projects/);
  assert.equal(await page.getByText('Create your first novel').count(), 0);
  assert.match(await page.locator('#dashboard').innerText(), /shown once they can be read/);
  const download = page.waitForEvent('download');
  await notice.getByRole('button', { name: 'Save the kept copy' }).click();
  const file = await download;
  assert.match(file.suggestedFilename(), /^quillstead-kept-copy-.*\.json$/);
  const kept = JSON.parse(await (await import('node:fs/promises')).readFile(await file.path(), 'utf8'));
  assert.match(kept.domains.projects, /"title":"Lost$/);
  assert.equal(await notice.getByRole('button', { name: 'Retry' }).count(), 1);
  await page.close();
});

test('the panels resize by keyboard and remember their split', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  const panel = page.locator('#editor .editor-left-panel');
  const before = (await panel.boundingBox()).width;
  const handle = page.getByRole('separator', { name: 'Resize left panel' });
  await handle.focus();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  assert.equal(Math.round((await panel.boundingBox()).width - before), 20);
  await page.locator('#editor .editor-rail-btn[title="Codex"]').click();
  const divider = page.getByRole('separator', { name: 'Drag to resize panels' });
  await divider.focus();
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => localStorage.getItem('editorLeftSplit:structure,codex')), '[52,48]');
  await page.getByRole('button', { name: 'AI Assistant' }).click();
  await page.waitForSelector('#editor .editor-right-panel:not(.is-hidden)');
  assert.equal(await page.evaluate(() => localStorage.getItem('quillstead:editor:rightCollapsed')), 'false');
  await page.close();
});

test('the editor tour shows once and stays dismissed', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  const tip = page.getByRole('tooltip');
  await tip.waitFor({ timeout: 30_000 });
  // A pointer window is told to click; "Tap" is for touch screens.
  assert.match(await tip.innerText(), /Click to open the AI assistant/);
  await tip.getByRole('button', { name: 'Dismiss tip' }).click();
  await tip.waitFor({ state: 'detached' });
  assert.equal(await page.evaluate(() => localStorage.getItem('quillstead:tour:editor')), 'done');
  await page.reload();
  await openEditor(page);
  await page.waitForTimeout(300);
  assert.equal(await page.getByRole('tooltip').count(), 0);
  await page.close();
});

// A name fragment as the first argument runs only the tests whose names hold it.
const only = process.argv[2];
const failed = await runSuite(only ? tests.filter((t) => t.name.includes(only)) : tests, { root: distDir, contextOptions: { viewport: { width: 1400, height: 900 } } });
process.exit(failed === 0 ? 0 : 1);
