// Browser tests of the phone-style shell and its screens against the
// production build in Debian's chromium (a plain browser) at 390 × 844 with
// touch. Run: node tests/e2e/run-phone.mjs
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite, seedStorage, waitForApp } from './harness-server.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const webRoot = join(here, '..', '..');
const distDir = join(here, '.phone-dist');
{
  const { build } = await import('vite');
  await build({ configFile: join(webRoot, 'vite.config.ts'), mode: 'production', logLevel: 'warn', build: { outDir: distDir, emptyOutDir: true } });
}

const PROJECT_ID = 'novel-1';
const AT = '2026-01-01T00:00:00.000Z';
const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
const tests = [];
const test = (name, fn) => tests.push({ name, fn });

const paragraph = (text) => ({ type: 'paragraph', content: [{ type: 'text', text }] });
const doc = (...texts) => JSON.stringify({ type: 'doc', content: texts.map(paragraph) });

function fixture() {
  const scene = (id, title, order, status) => ({ id, chapterId: 'ch-1', title, status, wordCount: 6, pov: 'Mara', act: 1, tags: [], tension: 0, synopsis: '', order });
  return {
    projects: [{ id: PROJECT_ID, title: 'Harbor Lights', genre: 'Fantasy', emoji: '📘', cover: '', words: 12000, chapters: 1, progress: 40, updatedAt: AT }],
    chapters: [{ id: 'ch-1', projectId: PROJECT_ID, title: 'Chapter 1', order: 1, updatedAt: AT }],
    scenes: [scene('s-1', 'Arrival', 1, 'draft'), scene('s-2', 'Storm', 2, 'edits')],
    'scene-records': [
      { id: 's-1', title: 'Arrival', wordCount: 6, updatedAt: AT, content: doc('The ship came in at dawn.') },
      { id: 's-2', title: 'Storm', wordCount: 6, updatedAt: AT, content: doc('Nobody slept that night at all.') },
    ],
    codex: [{ id: 'c-mara', projectId: PROJECT_ID, type: 'character', name: 'Mara', emoji: '', description: 'Keeps the harbor light. Old.', tags: [], aliases: [], fields: {}, linkedScenes: [] }],
  };
}

async function openPhone(context, url, { crdt = false, scene = 's-1', domains = {} } = {}) {
  const page = await context.newPage();
  await seedStorage(page, {
    domains: { ...fixture(), ...domains },
    keys: { 'quillstead:lastProject': PROJECT_ID, [`quillstead:lastScene:${PROJECT_ID}`]: scene, qs_crdt_sync: crdt ? '1' : '0' },
  });
  await page.goto(url);
  await waitForApp(page);
  await page.getByTestId('mobile-appshell').waitFor();
  await onScreen(page, 'dashboard');
  return page;
}

const onScreen = (page, id) => page.locator(`[data-testid="mobile-screen"][data-screen="${id}"]`).waitFor();
const shownScreen = (page) => page.getByTestId('mobile-screen').getAttribute('data-screen');
const back = (page) => page.evaluate(() => history.back());

/** A one-finger swipe over the shell, from one point to another. */
async function swipe(page, dx, dy = 0) {
  await page.evaluate(([x, y]) => {
    const shell = document.querySelector('[data-testid="mobile-appshell"]');
    const at = (cx, cy) => new Touch({ identifier: 1, target: shell, clientX: cx, clientY: cy });
    const start = at(195, 400);
    const end = at(195 + x, 400 + y);
    shell.dispatchEvent(new TouchEvent('touchstart', { bubbles: true, touches: [start], changedTouches: [start] }));
    shell.dispatchEvent(new TouchEvent('touchend', { bubbles: true, touches: [], changedTouches: [end] }));
  }, [dx, dy]);
}

const selectedTab = (page) => page.locator('[data-testid^="mobile-tab-"][aria-selected="true"]').getAttribute('data-testid');

test('every tab opens its screen; editor and canvas hide the bar, and back returns to the dashboard', async ({ context, url }) => {
  const page = await openPhone(context, url);
  for (const id of ['editor', 'codex', 'canvas', 'comments', 'more']) {
    await page.getByTestId(`mobile-tab-${id}`).click();
    await onScreen(page, id);
    assert.equal(await selectedTab(page), `mobile-tab-${id}`);
    const hidden = await page.getByTestId('mobile-bottomnav').evaluate((bar) => bar.classList.contains('is-hidden'));
    assert.equal(hidden, id === 'editor' || id === 'canvas', `bar hidden on ${id}`);
    await back(page);
    await onScreen(page, 'dashboard');
  }
  // Back on the dashboard leaves it where it is (the event is sent as the shell's back action
  // sends it: a real one here would leave the browser's page).
  await page.evaluate(() => window.dispatchEvent(new PopStateEvent('popstate')));
  assert.equal(await shownScreen(page), 'dashboard');
  await page.close();
});

test('planning, analytics and settings open from More and keep its tab lit', async ({ context, url }) => {
  const page = await openPhone(context, url);
  for (const id of ['planning', 'analytics', 'settings']) {
    await page.getByTestId('mobile-tab-more').click();
    await onScreen(page, 'more');
    await page.getByTestId(`mobile-more-${id}`).click();
    await onScreen(page, id);
    assert.equal(await selectedTab(page), 'mobile-tab-more');
    await back(page);
    await onScreen(page, 'dashboard');
  }
  await page.close();
});

test('swipes walk the tabs both ways and stop at either end; a steep or short swipe does nothing', async ({ context, url }) => {
  const page = await openPhone(context, url);
  await swipe(page, 120);
  assert.equal(await shownScreen(page), 'dashboard', 'nothing before the dashboard');
  await swipe(page, 80, 50);
  assert.equal(await shownScreen(page), 'dashboard');
  for (const id of ['editor', 'codex', 'canvas', 'comments', 'more']) {
    await swipe(page, -120);
    await onScreen(page, id);
  }
  await swipe(page, -120);
  assert.equal(await shownScreen(page), 'more', 'nothing after More');
  for (const id of ['comments', 'canvas', 'codex', 'editor', 'dashboard']) {
    await swipe(page, 120);
    await onScreen(page, id);
  }
  await page.close();
});

test('turning swipes off in the settings takes effect at once', async ({ context, url }) => {
  const page = await openPhone(context, url);
  await page.evaluate(() => window.dispatchEvent(new CustomEvent('mobile:open-settings-section', { detail: 'Misc' })));
  await page.getByTestId('mobile-tab-more').click();
  await page.getByTestId('mobile-more-settings').click();
  await page.locator('[data-testid="mobile-settings-section"][data-section="misc"]').waitFor();
  await page.getByRole('switch', { name: 'Swipe between tabs' }).click();
  await page.getByRole('switch', { name: 'Swipe between tabs', checked: false }).waitFor();
  await back(page);
  await onScreen(page, 'dashboard');
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('quillstead:app-settings') ?? '{}').swipeNavEnabled === false);
  await swipe(page, -120);
  assert.equal(await shownScreen(page), 'dashboard');
  await page.close();
});

for (const crdt of [false, true]) test(`text typed on the phone editor is on the desktop editor after the window is widened (${crdt ? 'CRDT' : 'record'} path)`, async ({ context, url }) => {
  const page = await openPhone(context, url, { crdt });
  await page.getByTestId('mobile-tab-editor').click();
  await onScreen(page, 'editor');
  const text = page.locator('[data-testid="mobile-editor-text"] .ProseMirror');
  await text.getByText('The ship came in at dawn.').waitFor();
  await text.click();
  await page.keyboard.press('End');
  await page.keyboard.type(' Gulls screamed over the quay.');
  await page.locator('.qs-mob-toast.is-shown', { hasText: /^Saved$/ }).waitFor();
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.locator('#editor .novel-editor .ProseMirror', { hasText: 'Gulls screamed over the quay.' }).waitFor();
  await page.close();
});

test('a codex entry added on the phone is on the desktop codex page after the window is widened', async ({ context, url }) => {
  const page = await openPhone(context, url);
  await page.getByTestId('mobile-tab-codex').click();
  await onScreen(page, 'codex');
  await page.getByTestId('mobile-screen').getByTestId('mobile-fab').click();
  await page.getByPlaceholder('Name…').fill('Tomas');
  await page.getByRole('button', { name: 'New entry' }).last().click();
  await page.locator('.qs-mob-cx-row', { hasText: 'Tomas' }).waitFor();
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.keyboard.press('Alt+3');
  await page.locator('#codex .codex-card__name', { hasText: /^Tomas$/ }).waitFor();
  await page.close();
});

test('pull to refresh reloads from this device and claims no sync; the cloud sync switch says it is not there yet', async ({ context, url }) => {
  const page = await openPhone(context, url);
  await page.evaluate(() => {
    const area = document.querySelector('[data-screen="dashboard"] .qs-scroll');
    const at = (y) => new Touch({ identifier: 2, target: area, clientX: 195, clientY: y });
    area.dispatchEvent(new TouchEvent('touchstart', { bubbles: true, touches: [at(200)], changedTouches: [at(200)] }));
    area.dispatchEvent(new TouchEvent('touchmove', { bubbles: true, touches: [at(360)], changedTouches: [at(360)] }));
    area.dispatchEvent(new TouchEvent('touchend', { bubbles: true, touches: [], changedTouches: [at(360)] }));
  });
  await page.getByRole('status').filter({ hasText: 'Reloaded from this device' }).waitFor();
  assert.equal(await page.getByText(/Synced/).count(), 0);

  await page.getByTestId('mobile-tab-more').click();
  await page.getByRole('button', { name: /Cloud sync/ }).click();
  await page.locator('[data-testid="mobile-settings-section"][data-section="account"]').waitFor();
  const sw = page.getByRole('switch', { name: 'Cloud sync' });
  assert.equal(await sw.isDisabled(), true);
  assert.equal(await sw.getAttribute('aria-checked'), 'false');
  await page.getByText('Cloud sync is coming soon').waitFor();
  await page.close();
});

test('a sealed phone backup refuses a short password and writes nothing', async ({ context, url }) => {
  const page = await openPhone(context, url);
  let downloads = 0;
  page.on('download', () => { downloads += 1; });
  await page.evaluate(() => window.dispatchEvent(new CustomEvent('mobile:open-settings-section', { detail: 'Backup' })));
  await page.getByTestId('mobile-tab-more').click();
  await page.getByTestId('mobile-more-settings').click();
  await page.locator('[data-testid="mobile-settings-section"][data-section="backup"]').waitFor();
  await page.getByPlaceholder('Leave empty = no encryption').fill('short');
  await page.getByTestId('mobile-backup-export').click();
  await page.getByRole('alert').filter({ hasText: 'Use at least 12 characters' }).waitFor();
  assert.equal(downloads, 0);
  await page.close();
});

test('the policy links open outside the program window', async ({ context, url }) => {
  const page = await openPhone(context, url);
  await page.getByTestId('mobile-tab-more').click();
  await onScreen(page, 'more');
  // The policy page is answered here: the test reaches no outside address.
  await context.route('https://quillstead.app/**', (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<title>Privacy</title>' }));
  const popup = context.waitForEvent('page');
  await page.getByRole('link', { name: 'Privacy Policy' }).click();
  const opened = await popup;
  await opened.waitForURL('https://quillstead.app/privacy');
  assert.equal(new URL(page.url()).host, new URL(url).host, 'the program window stays on its own page');
  await opened.close();
  await page.close();
});

test('on a touch screen, a field focused while the window shrinks counts as an open keyboard', async ({ context, url }) => {
  const page = await openPhone(context, url);
  await page.getByTestId('mobile-tab-codex').click();
  await onScreen(page, 'codex');
  await page.getByPlaceholder('Search…').focus();
  await page.setViewportSize({ width: 390, height: 640 });
  await page.waitForFunction(() => window.innerHeight === 640);
  await page.waitForFunction(() => document.documentElement.hasAttribute('data-kb-open'));
  assert.equal(await page.getByTestId('mobile-bottomnav').evaluate((bar) => getComputedStyle(bar).pointerEvents), 'none');
  // Focus leaving the field takes the keyboard away, and the lower window is the new reference.
  await page.evaluate(() => document.activeElement.blur());
  await page.waitForFunction(() => !document.documentElement.hasAttribute('data-kb-open'));
  await page.close();
});

test('without touch, a narrow window made lower with a field focused is not taken for a keyboard', async ({ browser, url }) => {
  const desktop = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await openPhone(desktop, url);
  await page.getByTestId('mobile-tab-codex').click();
  await onScreen(page, 'codex');
  await page.getByPlaceholder('Search…').focus();
  await page.setViewportSize({ width: 390, height: 640 });
  await page.waitForFunction(() => window.innerHeight === 640);
  await page.getByTestId('mobile-tab-codex').click();
  assert.equal(await page.evaluate(() => document.documentElement.hasAttribute('data-kb-open')), false);
  assert.equal(await page.getByTestId('mobile-bottomnav').evaluate((bar) => bar.classList.contains('is-hidden')), false);
  await desktop.close();
});

test('a note needs selected text; its mark opens the thread, which takes a reply', async ({ context, url }) => {
  const page = await openPhone(context, url);
  const stored = () => page.evaluate(() => JSON.parse(localStorage.getItem('quillstead:db:comments') ?? '{"data":[]}').data);
  await page.getByTestId('mobile-tab-editor').click();
  await onScreen(page, 'editor');
  const text = page.locator('[data-testid="mobile-editor-text"] .ProseMirror');
  await text.getByText('The ship came in at dawn.').waitFor();
  await page.getByRole('tab', { name: 'Notes' }).click();
  await page.getByRole('button', { name: 'Add a note…' }).click();
  await page.getByPlaceholder('Add a note…').fill('Check the tide tables');
  await page.keyboard.press('Enter');
  await page.locator('.qs-mob-toast.is-shown', { hasText: 'Select text first' }).waitFor();
  assert.equal((await stored()).length, 0);

  await page.getByRole('tab', { name: 'Write' }).click();
  await text.getByText('The ship came in at dawn.').dblclick({ position: { x: 40, y: 8 } });
  const quote = await page.evaluate(() => window.getSelection().toString().trim());
  assert.ok(quote.length > 0, 'a word is selected');
  await page.getByRole('tab', { name: /^Notes/ }).click();
  await page.getByRole('button', { name: 'Add a note…' }).click();
  await page.getByPlaceholder('Add a note…').fill('Check the tide tables');
  await page.keyboard.press('Enter');
  await page.locator('.qs-mob-toast.is-shown', { hasText: 'Comment added' }).waitFor();
  await page.waitForFunction(() => (JSON.parse(localStorage.getItem('quillstead:db:comments') ?? '{"data":[]}').data ?? []).length === 1);
  const [note] = await stored();
  assert.equal(note.anchor.quote, quote);
  assert.equal(note.anchor.markId, note.id);

  await page.getByRole('tab', { name: 'Write' }).click();
  await text.locator(`[data-comment="${note.id}"]`).click();
  const sheet = page.getByRole('dialog', { name: 'Comment' });
  await sheet.getByText('Check the tide tables').waitFor();
  await sheet.getByPlaceholder('Write a reply…').fill('Done, high tide at six');
  await sheet.getByRole('button', { name: 'Send' }).click();
  await sheet.getByText('1 replies').waitFor();
  await sheet.getByText('Done, high tide at six').waitFor();
  await page.close();
});

/** Scene s-2 with an AI suggestion on "that night" and a task on "Nobody", both marked in its text. */
function commentedStorm() {
  const marked = (text, id) => ({ type: 'text', text, marks: [{ type: 'comment', attrs: { id } }] });
  const content = JSON.stringify({ type: 'doc', content: [{ type: 'paragraph', content: [marked('Nobody', 'c-task'), { type: 'text', text: ' slept ' }, marked('that night', 'c-ai'), { type: 'text', text: ' at all.' }] }] });
  const note = (id, fields) => ({
    id, projectId: PROJECT_ID, sceneId: 's-2', threadRootId: id, authorRole: 'author', createdAt: AT, updatedAt: AT,
    anchor: { markId: id, quote: '', prefix: '', suffix: '' }, ...fields,
  });
  const { 'scene-records': records } = fixture();
  return {
    'scene-records': records.map((r) => (r.id === 's-2' ? { ...r, content } : r)),
    comments: [
      note('c-ai', { type: 'ai', body: 'Say how long', authorUserId: 'ai', authorName: 'AI', aiStatus: 'pending', suggestedReplace: 'the whole night', anchor: { markId: 'c-ai', quote: 'that night', prefix: '', suffix: '' } }),
      note('c-task', { type: 'todo', body: 'Name them', authorUserId: 'local-user', authorName: 'Local User', anchor: { markId: 'c-task', quote: 'Nobody', prefix: '', suffix: '' } }),
    ],
  };
}

test('a tapped comment mark opens its thread: an AI suggestion accepted into the text, a task assigned, replied to and deleted', async ({ context, url }) => {
  const page = await openPhone(context, url, { scene: 's-2', domains: commentedStorm() });
  const stored = (id) => page.evaluate((cid) => (JSON.parse(localStorage.getItem('quillstead:db:comments') ?? '{"data":[]}').data ?? []).find((c) => c.id === cid) ?? null, id);
  const storedWhen = (test) => page.waitForFunction(test, null, { polling: 100 });
  await page.getByTestId('mobile-tab-editor').click();
  await onScreen(page, 'editor');
  const text = page.locator('[data-testid="mobile-editor-text"] .ProseMirror');
  await text.locator('[data-comment="c-ai"]').tap();
  const sheet = page.getByRole('dialog', { name: 'Comment' });
  await sheet.getByText('"that night"').waitFor();
  await sheet.getByText('Chapter 1 → Storm').waitFor();
  await sheet.getByRole('button', { name: 'Reject' }).waitFor();
  await sheet.getByRole('button', { name: 'Accept' }).tap();
  await text.getByText('Nobody slept the whole night at all.').waitFor();
  await storedWhen(() => JSON.parse(localStorage.getItem('quillstead:db:comments')).data.find((c) => c.id === 'c-ai')?.aiStatus === 'accepted');
  // Accepted, the note is an ordinary one: resolved rather than accepted again.
  await sheet.getByRole('button', { name: 'Resolve' }).waitFor();
  assert.equal(await sheet.getByRole('button', { name: 'Accept' }).count(), 0);
  await page.keyboard.press('Escape');
  await sheet.waitFor({ state: 'detached' });

  await text.locator('[data-comment="c-task"]').tap();
  await sheet.getByText('Name them').waitFor();
  assert.equal(await sheet.getByRole('checkbox', { name: 'Done' }).isChecked(), false);
  await sheet.getByRole('button', { name: 'Assign' }).tap();
  await sheet.getByRole('menuitemradio', { name: /You/ }).tap();
  await storedWhen(() => JSON.parse(localStorage.getItem('quillstead:db:comments')).data.find((c) => c.id === 'c-task')?.assigneeUserId === 'local-user');
  await sheet.locator('.comments-assignee__chip.is-assigned', { hasText: 'You' }).waitFor();

  const reply = sheet.getByPlaceholder('Write a reply…');
  await reply.tap();
  await reply.fill('On it');
  await page.keyboard.press('Enter');
  await sheet.getByText('1 replies').waitFor();
  await sheet.getByText('On it').waitFor();
  await storedWhen(() => JSON.parse(localStorage.getItem('quillstead:db:comments')).data.some((c) => c.parentId === 'c-task' && c.body === 'On it' && c.type === 'todo'));

  await sheet.getByRole('button', { name: 'Delete' }).tap();
  await page.locator('.qs-mob-toast.is-shown', { hasText: 'Comment deleted' }).waitFor();
  await sheet.waitFor({ state: 'detached' });
  await storedWhen(() => Boolean(JSON.parse(localStorage.getItem('quillstead:db:comments')).data.find((c) => c.id === 'c-task')?.deletedAt));
  assert.equal((await stored('c-ai')).aiStatus, 'accepted');
  await page.close();
});

test('two fingers pinch the canvas within its limits; the zoom buttons step from there', async ({ context, url }) => {
  const page = await openPhone(context, url);
  await page.getByTestId('mobile-tab-canvas').click();
  await onScreen(page, 'canvas');
  const board = page.getByTestId('mobile-canvas-board');
  await board.waitFor();
  // The screen slides in: measure the board where it comes to rest, not on its way.
  await page.waitForFunction(() => document.querySelector('[data-testid="mobile-screen"]').getAnimations().length === 0);
  const scale = () => page.locator('.qs-mob-cv-plane').evaluate((plane) => Number(/scale\(([\d.]+)\)/.exec(plane.style.transform)?.[1]));
  const box = await board.boundingBox();
  const cx = box.x + box.width / 2;
  const cy = box.y + box.height / 2;
  const cdp = await context.newCDPSession(page);
  const fingers = (spread) => [{ x: cx - spread / 2, y: cy, id: 1 }, { x: cx + spread / 2, y: cy, id: 2 }];
  /** Two fingers put down `from` px apart and moved to `to` px apart in steps. */
  const pinch = async (from, to) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(from) });
    for (let i = 1; i <= 5; i += 1) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(from + ((to - from) * i) / 5) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  assert.equal(await scale(), 1);
  await pinch(100, 150);
  await page.waitForFunction(() => /scale\(1\.5\)/.test(document.querySelector('.qs-mob-cv-plane').style.transform));
  await pinch(100, 300);
  await page.waitForFunction(() => /scale\(1\.8\)/.test(document.querySelector('.qs-mob-cv-plane').style.transform));
  await pinch(200, 20);
  await page.waitForFunction(() => /scale\(0\.5\)/.test(document.querySelector('.qs-mob-cv-plane').style.transform));
  await page.getByRole('button', { name: 'Zoom in' }).tap();
  await page.waitForFunction(() => /scale\(0\.7\)/.test(document.querySelector('.qs-mob-cv-plane').style.transform));
  assert.equal(await scale(), 0.7);
  await page.close();
});

test('the format bar opens a second row upright; on its side, low, it has one sideways row with the alignments and numbered list', async ({ context, url }) => {
  const page = await openPhone(context, url);
  await page.getByTestId('mobile-tab-editor').click();
  await onScreen(page, 'editor');
  const bar = page.getByTestId('mobile-format-bar');
  await bar.getByRole('button', { name: 'Expand toolbar' }).tap();
  await bar.getByRole('button', { name: 'Justify' }).waitFor();
  assert.equal(await bar.locator('.qs-mob-format-row').count(), 2);
  await page.setViewportSize({ width: 844, height: 390 });
  await bar.getByRole('button', { name: 'Expand toolbar' }).or(bar.getByRole('button', { name: 'Collapse toolbar' })).waitFor({ state: 'detached' });
  assert.equal(await bar.locator('.qs-mob-format-row').count(), 1);
  for (const name of ['Bold', 'Align left', 'Align centre', 'Numbered list']) await bar.getByRole('button', { name }).waitFor();
  assert.equal(await bar.getByRole('button', { name: 'Justify' }).count(), 0);
  assert.equal(await bar.locator('.qs-mob-format-row').evaluate((row) => getComputedStyle(row).overflowX), 'auto');
  await page.close();
});

test('a comment tapped on the Comments tab opens its scene at its text; a comment whose mark is gone is marked again by its quote', async ({ context, url }) => {
  const domains = commentedStorm();
  const lost = { ...domains.comments[1], id: 'c-lost', threadRootId: 'c-lost', type: 'note', body: 'Too flat', anchor: { markId: 'c-lost', quote: 'at all', prefix: '', suffix: '' } };
  const page = await openPhone(context, url, { domains: { ...domains, comments: [...domains.comments, lost] } });
  await page.getByTestId('mobile-tab-comments').click();
  await onScreen(page, 'comments');
  await page.locator('.comments-card[data-comment-id="c-ai"]').tap();
  await onScreen(page, 'editor');
  await page.getByTestId('mobile-editor-scene-title').getByText('Storm').waitFor();
  await page.waitForFunction(() => window.getSelection().toString() === 'that night');
  await page.locator('[data-testid="mobile-editor-text"] [data-comment="c-lost"]', { hasText: 'at all' }).waitFor();
  await page.close();
});

test('the dashboard card shows the goal its progress implies and a stored "edits" scene reads as Revision', async ({ context, url }) => {
  const page = await openPhone(context, url);
  await page.getByTestId('mobile-novel-card').getByText('12,000 / 30,000').waitFor();
  await page.getByTestId('mobile-tab-editor').click();
  await onScreen(page, 'editor');
  await page.getByRole('tab', { name: 'Scenes' }).click();
  await page.locator('.qs-mob-ed-scene[data-scene-id="s-2"]', { hasText: 'Revision' }).waitFor();
  await page.close();
});

const failed = await runSuite(tests, { root: distDir, contextOptions: PHONE });
process.exit(failed === 0 ? 0 : 1);
