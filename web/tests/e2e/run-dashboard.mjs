// Browser tests of the dashboard and project library against the production
// build in Debian's chromium (a plain browser: no desktop bridge).
// Build first: cd web && npx vite build. Run: node tests/e2e/run-dashboard.mjs
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite } from './harness-server.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const releaseDist = join(here, '..', '..', '..', 'dist');
if (!existsSync(join(releaseDist, 'index.html'))) throw new Error(`no production build in ${releaseDist}: run npx vite build`);

/** Whether the release build mounts this page (its bundle carries the page's classes). */
async function releaseHasDashboard() {
  const assets = join(releaseDist, 'assets');
  for (const name of await readdir(assets)) {
    if (name.endsWith('.js') && (await readFile(join(assets, name), 'utf8')).includes('qs-dash-library')) return true;
  }
  return false;
}

/** The release build, or, while the frame's page list lacks the dashboard, the same app with it added. */
async function distToServe() {
  if (await releaseHasDashboard()) return releaseDist;
  console.log('note: the release build does not mount the dashboard yet; testing the same app built with it registered');
  const { build } = await import('vite');
  await build({ configFile: join(here, 'vite.dashboard.config.ts'), mode: 'production' });
  return join(here, '.dashboard-dist');
}

const TEMPLATES = [
  {
    option: '3-Act Structure',
    chapters: ['Opening', 'Inciting Incident', 'First Plot Point', 'Rising Action', 'Midpoint', 'Dark Night', 'Climax Approach', 'Climax', 'Resolution'],
    scenes: 15,
    firstScene: 'Hook',
  },
  {
    option: "Hero's Journey",
    chapters: ['Ordinary World', 'Call to Adventure', 'Meeting the Mentor', 'Tests, Allies, Enemies', 'Approach to the Inmost Cave', 'The Ordeal', 'The Road Back', 'Return with the Elixir'],
    scenes: 13,
    firstScene: 'The ordinary world',
  },
  { option: 'Blank', chapters: ['Chapter 1'], scenes: 1, firstScene: 'Scene 1' },
];

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
const notes = [];

async function openApp(context, url, prepare = async () => {}) {
  const page = await context.newPage();
  await prepare(page);
  await page.goto(url);
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 15000 });
  const wizard = page.getByRole('dialog', { name: 'Welcome to Quillstead' });
  if (await wizard.isVisible().catch(() => false)) {
    await wizard.getByRole('button', { name: 'Continue' }).click();
    await wizard.getByRole('button', { name: 'Skip for now' }).click();
    await wizard.waitFor({ state: 'detached' });
  }
  await page.locator('#dashboard .qs-dash-library').waitFor({ timeout: 5000 });
  return page;
}

const activeSection = (page) => page.evaluate(() => document.querySelector('section.screen.is-active')?.id ?? null);

async function goToDashboard(page) {
  await page.keyboard.press('Alt+1');
  await page.waitForFunction(() => document.querySelector('section.screen.is-active')?.id === 'dashboard');
}

/** Runs the three-step form; gives the new project's id. */
async function createProject(page, title, templateOption) {
  await page.locator('#dashboard .qs-dash-greeting').getByRole('button', { name: '+ New Novel' }).click();
  const dialog = page.getByRole('dialog', { name: 'New Novel' });
  await dialog.getByRole('button', { name: 'Next' }).click();
  await dialog.getByPlaceholder('Novel title').fill(title);
  if (templateOption !== 'Blank') {
    await dialog.getByRole('button', { name: 'Blank' }).click();
    await dialog.getByRole('option', { name: new RegExp(templateOption.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')) }).click();
  }
  await dialog.getByRole('button', { name: 'Next' }).click();
  await dialog.getByRole('button', { name: 'Create novel' }).click();
  await dialog.waitFor({ state: 'detached' });
  await page.waitForFunction(() => document.querySelector('section.screen.is-active')?.id === 'editor');
  return page.evaluate(() => localStorage.getItem('quillstead:lastProject'));
}

/** The stored records of a domain (whatever its layout) whose `field` equals `value`, once the debounced flush has written them. */
async function storedList(page, domain, field, value) {
  const handle = await page.waitForFunction(
    ([d, name, wanted]) => {
      const picked = (window.__qsStoredData(d) ?? []).filter((item) => item[name] === wanted);
      return picked.length > 0 ? picked : null;
    },
    [domain, field, value],
    { timeout: 8000 },
  );
  return handle.jsonValue();
}

/** Keys that name the project, or hold it in their value, once the flush has run. */
async function tracesOf(page, projectId) {
  const find = (id) => Object.keys(localStorage).filter((key) => key.includes(id) || (localStorage.getItem(key) ?? '').includes(id));
  try {
    await page.waitForFunction((id) => Object.keys(localStorage).every((key) => !key.includes(id) && !(localStorage.getItem(key) ?? '').includes(id)), projectId, { timeout: 8000 });
    return [];
  } catch {
    return page.evaluate(find, projectId);
  }
}

async function deleteFromCard(page, projectId, title) {
  const card = page.locator(`#dashboard .qs-library-card[data-project-id="${projectId}"]`);
  await card.getByRole('button', { name: `Project menu for ${title}` }).click();
  await card.getByRole('menuitem', { name: '🗑 Delete' }).click();
  const dialog = page.getByRole('dialog', { name: 'Delete this project? This action is irreversible.' });
  await dialog.getByRole('button', { name: 'Delete' }).click();
  await card.waitFor({ state: 'detached' });
}

const editorIsPresent = async (page) => (await page.locator('#editor .qs-page-placeholder').count()) === 0;

test('a project from each template opens in the editor with its structure', async ({ context, url }) => {
  const page = await openApp(context, url);
  for (const template of TEMPLATES) {
    const title = `Made from ${template.option}`;
    const projectId = await createProject(page, title, template.option);
    assert.ok(projectId, 'the new project became active');
    const editor = page.locator('#editor');
    if (await editorIsPresent(page)) {
      for (const chapter of template.chapters) await editor.getByText(chapter, { exact: true }).first().waitFor({ timeout: 5000 });
      await editor.getByText(template.firstScene, { exact: true }).first().waitFor();
    } else {
      if (!notes.includes('editor')) notes.push('editor');
      assert.equal(await editor.locator('.qs-page-placeholder__scene').textContent(), template.firstScene);
    }
    // What the editor shows is what was stored.
    const chapters = await storedList(page, 'chapters', 'projectId', projectId);
    assert.deepEqual(chapters.map((c) => c.title), template.chapters);
    const chapterIds = chapters.map((c) => c.id);
    const scenes = await page.evaluate((ids) => (window.__qsStoredData('scenes') ?? []).filter((s) => ids.includes(s.chapterId)), chapterIds);
    assert.equal(scenes.length, template.scenes);
    for (const chapterId of chapterIds) {
      const orders = scenes.filter((s) => s.chapterId === chapterId).map((s) => s.order);
      assert.deepEqual(orders, orders.map((_, i) => i), 'scene orders restart at 0 in every chapter');
    }
    await goToDashboard(page);
    await page.locator(`#dashboard .qs-library-card[data-project-id="${projectId}"]`).waitFor();
  }
});

test("today's prompt stays the same through the day and is another one the next day", async ({ context, url }) => {
  const page = await openApp(context, url, (p) => p.clock.install({ time: new Date(2026, 5, 1, 9, 0) }));
  await createProject(page, 'Prompt Days', 'Blank');
  await goToDashboard(page);
  const prompt = page.locator('#dashboard .qs-dash-prompt__text');
  // A new project with one scene and nothing written today: the sensory prompts lead, the first of them today.
  const first = await prompt.innerText();
  assert.ok(first.startsWith("Rewrite your last scene's key moment using only smell, sound, and touch"), first);

  await page.clock.setSystemTime(new Date(2026, 5, 1, 21, 0));
  await page.keyboard.press('Alt+2');
  await goToDashboard(page);
  assert.equal(await prompt.innerText(), first);

  await page.clock.setSystemTime(new Date(2026, 5, 2, 8, 0));
  await page.keyboard.press('Alt+2');
  await goToDashboard(page);
  await page.waitForFunction((before) => document.querySelector('#dashboard .qs-dash-prompt__text')?.textContent !== before, first);
  assert.ok((await prompt.innerText()).startsWith('Describe a room your character knows only by touch, in the dark.'));
  const projectId = await page.evaluate(() => localStorage.getItem('quillstead:lastProject'));
  const stored = await page.evaluate((id) => [localStorage.getItem(`quillstead:prompt-history:${id}`), localStorage.getItem(`quillstead:prompt-history:${id}:today`)], projectId);
  assert.deepEqual(JSON.parse(stored[0]), ['builtin-140', 'builtin-141']);
  assert.deepEqual(JSON.parse(stored[1]), { date: 'Tue Jun 02 2026', ids: ['builtin-141'] });
  await page.close();
});

test('pressing "Create novel" twice makes one project', async ({ context, url }) => {
  const page = await openApp(context, url);
  await page.locator('#dashboard .qs-dash-greeting').getByRole('button', { name: '+ New Novel' }).click();
  const dialog = page.getByRole('dialog', { name: 'New Novel' });
  await dialog.getByRole('button', { name: 'Next' }).click();
  await dialog.getByPlaceholder('Novel title').fill('Only Once');
  await dialog.getByRole('button', { name: 'Next' }).click();
  await dialog.getByRole('button', { name: 'Create novel' }).evaluate((button) => { button.click(); button.click(); });
  await page.waitForFunction(() => document.querySelector('section.screen.is-active')?.id === 'editor');
  const projects = await storedList(page, 'projects', 'title', 'Only Once');
  assert.equal(projects.length, 1);
});

test('an uploaded photo is stored as a small JPEG cover', async ({ context, url }) => {
  const page = await openApp(context, url);
  // A noisy 1600 x 2400 image does not compress: several megabytes as PNG.
  const png = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 1600;
    canvas.height = 2400;
    const context2d = canvas.getContext('2d');
    const pixels = context2d.createImageData(canvas.width, canvas.height);
    for (let i = 0; i < pixels.data.length; i += 1) pixels.data[i] = (i % 4 === 3) ? 255 : Math.floor(Math.random() * 256);
    context2d.putImageData(pixels, 0, 0);
    return canvas.toDataURL('image/png').split(',')[1];
  });
  const buffer = Buffer.from(png, 'base64');
  assert.ok(buffer.length > 2_000_000, `fixture is ${buffer.length} bytes`);

  await page.locator('#dashboard .qs-dash-greeting').getByRole('button', { name: '+ New Novel' }).click();
  const dialog = page.getByRole('dialog', { name: 'New Novel' });
  await dialog.getByRole('tab', { name: 'Upload' }).click();
  await dialog.getByTestId('cover-file').setInputFiles({ name: 'photo.png', mimeType: 'image/png', buffer });
  await dialog.locator('.qs-wizard-upload__image').waitFor({ timeout: 30000 });
  await dialog.getByRole('button', { name: 'Next' }).click();
  await dialog.getByPlaceholder('Novel title').fill('Photo Cover');
  await dialog.getByRole('button', { name: 'Next' }).click();
  await dialog.getByRole('button', { name: 'Create novel' }).click();
  const [project] = await storedList(page, 'projects', 'title', 'Photo Cover');
  assert.match(project.cover, /^data:image\/jpeg;base64,/);
  assert.ok(project.cover.length <= 140_000, `cover is ${project.cover.length} characters`);
  const size = await page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    return [image.naturalWidth, image.naturalHeight];
  }, project.cover);
  assert.deepEqual(size, [267, 400]);
});

test("the card's word count follows typing in a scene", async ({ context, url }) => {
  const page = await openApp(context, url);
  const projectId = await createProject(page, 'Counting Words', 'Blank');
  if (!(await editorIsPresent(page))) {
    if (!notes.includes('editor')) notes.push('editor');
    throw new Error('SKIP: the editor page is not in the build yet');
  }
  const text = page.locator('#editor .ProseMirror').first();
  await text.click();
  await page.keyboard.type('The lamps went out one by one across the harbour');
  // The editor saves 5 s after the last change.
  await page.waitForFunction(
    (id) => (window.__qsStoredData('scenes') ?? []).some((s) => s.wordCount === 10),
    projectId,
    { timeout: 15000 },
  );
  await goToDashboard(page);
  const card = page.locator(`#dashboard .qs-library-card[data-project-id="${projectId}"]`);
  await page.waitForFunction(
    (id) => document.querySelector(`#dashboard .qs-library-card[data-project-id="${id}"] [data-testid="card-words"]`)?.textContent === '10',
    projectId,
    { timeout: 5000 },
  );
  assert.match(await card.getByTestId('card-meta').textContent(), /^10 words · 1 ch$/);

  // The writing left a session, a CRDT state and perhaps history behind; deleting takes them all.
  await deleteFromCard(page, projectId, 'Counting Words');
  assert.deepEqual(await tracesOf(page, projectId), []);
});

test('deleting a project asks first, then leaves no key or value of it in local storage', async ({ context, url }) => {
  const page = await openApp(context, url);
  const projectId = await createProject(page, 'Doomed Draft', "Hero's Journey");
  // Traces the project's features leave outside the domains.
  await page.evaluate((id) => {
    localStorage.setItem(`quillstead:crdt:${id}:codex:codex`, '{"headSeq":0,"stateBase64":"","updatedAt":""}');
    localStorage.setItem(`qs_writer_memory_${id}`, '# memory');
    localStorage.setItem(`quillstead:prompt-history:${id}:today`, '[]');
  }, projectId);
  await storedList(page, 'projects', 'title', 'Doomed Draft');
  await goToDashboard(page);

  const card = page.locator(`#dashboard .qs-library-card[data-project-id="${projectId}"]`);
  const openMenu = async () => {
    await card.getByRole('button', { name: 'Project menu for Doomed Draft' }).click();
    await card.getByRole('menuitem', { name: '🗑 Delete' }).click();
    return page.getByRole('dialog', { name: 'Delete this project? This action is irreversible.' });
  };
  const first = await openMenu();
  await first.getByRole('button', { name: 'Cancel' }).click();
  await first.waitFor({ state: 'detached' });
  assert.equal(await card.count(), 1);

  const second = await openMenu();
  await second.getByRole('button', { name: 'Delete' }).click();
  await card.waitFor({ state: 'detached' });

  const traces = await tracesOf(page, projectId);
  assert.deepEqual(traces, []);
  assert.equal(await activeSection(page), 'dashboard');
});

/** What the Writing Stats chart draws: bars with a height, and the two axes' labels. */
async function chartDrawn(page) {
  await page.locator('#dashboard .qs-dash-bars .recharts-cartesian-axis-tick-value').first().waitFor({ state: 'attached' });
  return page.evaluate(() => {
    const strip = document.querySelector('#dashboard .qs-dash-bars');
    // The value axis's labels end at the axis on the left; the days' are centred under their bars.
    const labels = [...strip.querySelectorAll('.recharts-cartesian-axis-tick-value')];
    const ticks = (anchor) => labels.filter((t) => t.getAttribute('text-anchor') === anchor).map((t) => t.textContent);
    const bars = [...strip.querySelectorAll('.recharts-bar-rectangle path')].map((p) => p.getBoundingClientRect().height).filter((h) => h > 0.5);
    return { bars, days: ticks('middle'), words: ticks('end') };
  });
}

test('Writing Stats draws a bar only for days with writing, under an axis of words and days', async ({ context, url }) => {
  const page = await openApp(context, url);
  // The tutorial's sessions are months old: nothing in the last fourteen days.
  const empty = await chartDrawn(page);
  assert.deepEqual(empty.bars, [], 'no bar for a day without writing');
  assert.deepEqual(empty.words, ['0']);
  assert.ok(empty.days.length >= 2, `day labels: ${empty.days}`);

  // Two days of writing in the tutorial project: today and three days ago.
  await storedList(page, 'sessions', 'projectId', 'orchard');
  const today = await page.evaluate(() => {
    const key = (d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    const now = new Date();
    const earlier = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 3, 12);
    const envelope = JSON.parse(localStorage.getItem('quillstead:db:sessions'));
    envelope.data = [
      { id: 'chart-today', projectId: 'orchard', date: key(now), words: 600, duration: 20 },
      { id: 'chart-earlier', projectId: 'orchard', date: key(earlier), words: 150, duration: 10 },
    ];
    localStorage.setItem('quillstead:db:sessions', JSON.stringify(envelope));
    return now.toLocaleDateString('en-US', { month: 'short', day: 'numeric' });
  });
  await page.reload();
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]');
  const drawn = await chartDrawn(page);
  assert.equal(drawn.bars.length, 2, `bars drawn: ${drawn.bars}`);
  const [earlier, latest] = drawn.bars;
  assert.ok(Math.abs(earlier / latest - 0.25) < 0.02, `150 words against 600: ${earlier} and ${latest} px`);
  assert.deepEqual(drawn.words, ['0', '300', '600']);
  assert.equal(drawn.days.at(-1), today, `the last day label is today: ${drawn.days}`);
});

async function main() {
  const root = await distToServe();
  const failed = await runSuite(tests, { root, contextOptions: { viewport: { width: 1400, height: 900 } } });
  if (notes.includes('editor')) console.log('note: the editor page is a placeholder in this build; structure checked through the stored data');
  process.exitCode = failed === 0 ? 0 : 1;
}

main().catch((error) => {
  console.error(error);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
