// Browser tests of comments, the AI review and the scene history against the
// production build in Debian's chromium (a plain browser: no desktop bridge),
// with the AI providers pointed at the stand-in servers on 127.0.0.1.
// Run: node tests/e2e/run-review.mjs
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite } from './harness-server.mjs';
import { startAiStandIn } from '../stand-ins/aiProviders.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const webRoot = join(here, '..', '..');
const outDir = join(here, '.review-dist');

const standIn = await startAiStandIn();
Object.assign(process.env, standIn.env);
{
  const { build } = await import('vite');
  await build({ configFile: join(webRoot, 'vite.config.ts'), mode: 'production', logLevel: 'warn', build: { outDir, emptyOutDir: true } });
}

const KEY = 'sk-e2e-not-a-real-key';
const KEPT = 'First words of the scene. Second. Third.';
const EDITOR = '#editor .novel-editor .ProseMirror';
const PANEL = '#editor .comments-panel';
const tests = [];
const test = (name, fn) => tests.push({ name, fn });

async function waitFor(condition, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** A fresh app on the chosen save path, the editor open on a scene whose text is `text`. */
async function openScene(context, url, { crdt = true, key = false, text }) {
  const page = await context.newPage();
  await page.addInitScript(
    ({ crdt: on, key: apiKey }) => {
      if (apiKey) sessionStorage.setItem('quillstead:secure:quillstead-ai-api-keys', JSON.stringify({ OpenRouter: apiKey }));
      if (localStorage.getItem('qs_crdt_sync') === null) localStorage.setItem('qs_crdt_sync', on ? '1' : '0');
      localStorage.setItem('quillstead:tour:editor', 'done');
    },
    { crdt, key: key ? KEY : null },
  );
  await page.goto(url);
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
  await page.locator(EDITOR).click();
  await page.keyboard.press('Control+a');
  await page.keyboard.type(text);
  return page;
}

/** Selects the first occurrence of `words` in the scene. */
async function selectWords(page, words) {
  await page.evaluate(
    ({ selector, words: wanted }) => {
      const root = document.querySelector(selector);
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const at = node.textContent.indexOf(wanted);
        if (at < 0) continue;
        const range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + wanted.length);
        const selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        return;
      }
      throw new Error(`not in the scene: ${wanted}`);
    },
    { selector: EDITOR, words },
  );
  await page.waitForFunction((wanted) => window.getSelection()?.toString() === wanted, words);
}

const toolbarButton = (page, name) => page.locator('#editor .scene-toolbar, #editor .editor-column').getByRole('button', { name, exact: true }).first();

async function addComment(page, words, body, kind = 'Add comment') {
  await selectWords(page, words);
  await toolbarButton(page, kind).click();
  const dialog = page.getByRole('dialog', { name: kind });
  await dialog.getByRole('textbox', { name: 'Comment' }).fill(body);
  await dialog.getByRole('button', { name: 'Save' }).click();
  await dialog.waitFor({ state: 'detached' });
}

async function openCommentsRail(page) {
  const rail = page.locator('#editor .editor-right-rail').getByRole('button', { name: 'Comments' });
  if ((await rail.getAttribute('aria-pressed')) !== 'true') await rail.click();
  await page.locator(PANEL).waitFor();
}

const card = (page, text) => page.locator(`${PANEL} .comments-card`, { hasText: text });

test('a comment is made with its text, replied to, resolved, jumped to and deleted; the Comments page lists it', async ({ context, url }) => {
  const page = await openScene(context, url, { text: 'The lighthouse keeper counted every ship that passed the rocks.' });
  await addComment(page, 'every ship', 'Which ships? Be specific.');
  await page.getByText('Comment added').waitFor();
  assert.equal(await page.locator(`${EDITOR} .comment-mark`).innerText(), 'every ship');
  await openCommentsRail(page);
  const mine = card(page, 'Which ships? Be specific.');
  await mine.waitFor();
  assert.match(await mine.innerText(), /“every ship”/);

  await mine.getByRole('button', { name: 'Reply', exact: true }).click();
  await mine.getByRole('textbox', { name: 'Write a reply…' }).fill('Only the fishing boats.');
  await mine.getByRole('button', { name: 'Send' }).click();
  // A sent reply opens its thread.
  await mine.getByText('Only the fishing boats.').waitFor();
  await mine.getByRole('button', { name: /1 replies/ }).waitFor();

  // The jump selects the comment's text in the scene.
  await page.locator(EDITOR).click();
  await page.keyboard.press('Control+Home');
  await mine.locator('.comments-card__quote').click();
  await page.waitForFunction(() => window.getSelection()?.toString() === 'every ship');
  await page.waitForFunction(() => document.querySelector('.comments-card--flash') !== null);

  await mine.getByRole('button', { name: 'Resolve' }).click();
  await page.locator(`${PANEL} .comments-card--resolved`).waitFor();

  // The project's Comments page lists it under its chapter and scene, and a click goes back to it.
  await page.keyboard.press('Alt+7');
  const overview = page.locator('.comments-overview');
  await overview.getByRole('heading', { name: 'Comments', level: 1 }).waitFor();
  const row = overview.locator('.comments-card', { hasText: 'Which ships? Be specific.' });
  await row.waitFor();
  assert.match(await overview.innerText(), /Total: 1/);
  await row.locator('.comments-card__quote').click();
  await page.waitForSelector(EDITOR);
  await page.waitForFunction(() => window.getSelection()?.toString() === 'every ship', null, { timeout: 30000 });

  await openCommentsRail(page);
  await card(page, 'Which ships?').getByRole('button', { name: 'Delete' }).click();
  await card(page, 'Which ships?').waitFor({ state: 'detached' });
  await page.keyboard.press('Alt+7');
  await page.locator('.comments-overview').getByText('No comments yet').waitFor();
  await page.close();
});

test('a comment on a codex entry is found again when the entry opens, and the Comments page jumps to it', async ({ context, url }) => {
  const page = await openScene(context, url, { text: 'Anna met Zorblat at the harbour.' });
  await selectWords(page, 'Zorblat');
  await page.getByRole('button', { name: 'Add to Codex' }).click();
  const codexDialog = page.getByRole('dialog', { name: 'Add to Codex' });
  await codexDialog.getByLabel('Description').fill('A keeper of the old light.');
  await codexDialog.getByRole('button', { name: 'Save' }).click();
  await codexDialog.waitFor({ state: 'detached' });
  const openEntry = async () => {
    await page.locator(`${EDITOR} [data-codex]`, { hasText: 'Zorblat' }).first().click();
    await page.waitForSelector('#editor .editor-layout[data-mode="codex"]');
    await page.waitForFunction((s) => document.querySelector(s)?.textContent === 'A keeper of the old light.', EDITOR);
  };
  await openEntry();
  await addComment(page, 'old light', 'Name the lighthouse.');
  await page.getByText('Comment added').waitFor();
  await page.getByRole('button', { name: '← Back to scene' }).click();
  await page.waitForSelector('#editor .editor-layout[data-mode="scene"]');
  await page.waitForFunction((s) => document.querySelector(s)?.textContent?.includes('Zorblat'), EDITOR);

  // The entry's text is stored plain: its comment comes back by its quote.
  await openEntry();
  await page.locator(`${EDITOR} .comment-mark`, { hasText: 'old light' }).waitFor();
  await page.getByRole('button', { name: '← Back to scene' }).click();
  await page.waitForSelector('#editor .editor-layout[data-mode="scene"]');

  await page.keyboard.press('Alt+7');
  const overview = page.locator('.comments-overview');
  await overview.getByRole('heading', { name: 'Zorblat (1 comments)' }).waitFor();
  await overview.locator('.comments-card', { hasText: 'Name the lighthouse.' }).locator('.comments-card__quote').click();
  await page.waitForSelector('#editor .editor-layout[data-mode="codex"]', { timeout: 30000 });
  await page.waitForFunction(() => window.getSelection()?.toString() === 'old light', null, { timeout: 30000 });
  await page.close();
});

test('the AI review places notes shown as text; Accept puts the suggestion in and undo takes it back', async ({ context, url }) => {
  const text = 'The rain fell hard on the roof. She waited by the door. The rain fell hard again.';
  const page = await openScene(context, url, { key: true, text });
  await page.locator('#editor .ai-rail__dot[data-state="online"]').waitFor({ timeout: 15000 }).catch(() => {});
  standIn.enqueue('OpenRouter', {
    text:
      'Here is my review:\n```json\n' +
      JSON.stringify([
        { quote: 'She waited by the door.', category: 'style', body: 'Show <b>how</b> she waits [tense?].', suggestedReplace: 'She paced by the door.' },
        { quote: 'The rain fell hard', category: 'continuity', body: 'Said twice.' },
        { quote: 'not in the scene at all', category: 'plot', body: 'Lost note.' },
        { quote: 'door', category: 'grammar', body: 'Dropped: no such category.' },
      ]) +
      '\n```',
  });
  // The review is asked to look at dialogue only.
  await page.locator('#editor .scene-toolbar, #editor .editor-column').getByRole('combobox', { name: 'Review focus' }).first().selectOption({ label: 'Dialogue' });
  await toolbarButton(page, 'AI review').click();
  await page.getByText('3 AI comments added').waitFor({ timeout: 20000 });
  const request = standIn.chatRequests('OpenRouter').at(-1);
  assert.ok(request.body.messages.at(-1).content.startsWith('SCENE:\n\nThe rain fell hard'));
  const system = request.body.messages.find((m) => m.role === 'system').content;
  assert.ok(system.includes('\nFocus on DIALOGUE: voice distinctiveness, naturalness, and attribution.\n'), system);

  await openCommentsRail(page);
  const note = card(page, 'Show <b>how</b> she waits');
  await note.waitFor();
  assert.equal(await note.locator('b').count(), 0, 'the note is text, never markup');
  assert.equal(await page.locator(`${PANEL} .comments-card--ai`).count(), 3);
  assert.equal(await page.locator(`${PANEL} .comments-card--orphaned`).count(), 2, 'a quote found twice and one not found are orphaned');

  await note.getByRole('button', { name: 'Accept' }).click();
  await waitFor(async () => (await page.locator(EDITOR).innerText()).includes('She paced by the door.'));
  await page.locator(EDITOR).focus();
  await page.keyboard.press('Control+z');
  await waitFor(async () => (await page.locator(EDITOR).innerText()).includes('She waited by the door.'));
  await page.close();
});

test('versions are taken by typing, compared with the current text and restored; the text replaced is kept as a version', async ({ context, url }) => {
  const page = await openScene(context, url, { text: 'First words of the scene.' });
  // Every third autosave keeps a version: three pauses in typing.
  for (const more of [' Second.', ' Third.']) {
    await page.waitForFunction(() => document.querySelector('#editor .editor-save-status')?.getAttribute('data-status') === 'saved', null, { timeout: 15000 });
    await page.keyboard.type(more);
  }
  await page.waitForFunction(() => document.querySelector('#editor .editor-save-status')?.getAttribute('data-status') === 'saved', null, { timeout: 15000 });
  await page.keyboard.press('Control+a');
  await page.keyboard.type('A new beginning.');
  await page.waitForFunction(() => document.querySelector('#editor .editor-save-status')?.getAttribute('data-status') === 'saved', null, { timeout: 15000 });

  await page.getByRole('button', { name: 'Scene history' }).click();
  const dialog = page.locator('.history-modal');
  await dialog.waitFor();
  const items = dialog.locator('.history-item');
  await waitFor(async () => (await items.count()) >= 1);
  await items.last().click();
  const diff = dialog.locator('.history-diff');
  await diff.locator('del.diff-del').first().waitFor();
  // Read without its deletions the merged text is the version; without its insertions, the current text.
  const side = (drop) =>
    diff.evaluate((node, selector) => {
      const copy = node.cloneNode(true);
      copy.querySelectorAll(selector).forEach((el) => el.remove());
      return copy.textContent;
    }, drop);
  assert.equal(await side('del'), KEPT);
  assert.equal(await side('ins'), 'A new beginning.');

  await dialog.getByRole('button', { name: 'Restore' }).click();
  await page.getByRole('dialog', { name: 'Restore' }).getByRole('button', { name: 'Restore' }).click();
  await page.getByText('Scene saved').waitFor();
  await waitFor(async () => (await page.locator(EDITOR).innerText()).trim() === KEPT);
  await page.waitForFunction(() => document.querySelector('#editor .editor-save-status')?.getAttribute('data-status') === 'saved', null, { timeout: 15000 });

  // The text the restore replaced is the newest version.
  await page.getByRole('button', { name: 'Scene history' }).click();
  const newest = dialog.locator('.history-item').first();
  assert.match(await newest.innerText(), /^Before restore/);
  await newest.click();
  await waitFor(async () => (await side('ins')) === KEPT && (await side('del')) === 'A new beginning.');
  await page.reload();
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 20000 });
  await page.keyboard.press('Alt+2');
  await page.waitForSelector(EDITOR, { timeout: 20000 });
  await waitFor(async () => (await page.locator(EDITOR).innerText()).trim() === KEPT);
  await page.close();
});

// QS_ONLY=<words> runs the tests whose names hold them.
const chosen = process.env.QS_ONLY ? tests.filter((t) => t.name.includes(process.env.QS_ONLY)) : tests;
let failed = 1;
try {
  failed = await runSuite(chosen, { root: outDir, contextOptions: { viewport: { width: 1400, height: 900 } } });
} finally {
  await standIn.close();
}
process.exit(failed === 0 ? 0 : 1);
