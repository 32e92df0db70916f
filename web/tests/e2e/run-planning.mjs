// Browser tests of the planning page against the production build in Debian's
// chromium (a plain browser: no desktop bridge): scenes moved across the
// board and the timeline by mouse and by keyboard, repeating appointments,
// with the CRDT path on and off where the timeline document takes part.
// Build first: cd web && npx vite build. Run: node tests/e2e/run-planning.mjs
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite } from './harness-server.mjs';

const distDir = join(fileURLToPath(new URL('.', import.meta.url)), '..', '..', '..', 'dist');
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

// The tutorial project every first start holds.
const PROJECT = 'orchard';
const SCENES = { codex: 'scene-2', canvas: 'scene-3', howTo: 'scene-1' };
const TIMELINE_LOG_KEY = `quillstead:crdt:${PROJECT}:timeline:timeline#updates`;
const UNIT = 32;

async function openPlanning(page) {
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 15000 });
  const wizard = page.getByRole('dialog', { name: 'Welcome to Quillstead' });
  if (await wizard.isVisible().catch(() => false)) {
    await wizard.getByRole('button', { name: 'Continue' }).click();
    await wizard.getByRole('button', { name: 'Skip for now' }).click();
    await wizard.waitFor({ state: 'detached' });
  }
  await page.keyboard.press('Alt+4');
  await page.waitForSelector('#planning .planning .board-card', { timeout: 8000 });
}

async function newPage(context, url, crdt) {
  const page = await context.newPage();
  await page.addInitScript((value) => {
    if (localStorage.getItem('qs_crdt_sync') === null) localStorage.setItem('qs_crdt_sync', value);
  }, crdt ? '1' : '0');
  await page.goto(url);
  await openPlanning(page);
  return page;
}

async function reopen(page) {
  await page.reload();
  await openPlanning(page);
}

/** Waits until the domain as stored passes the check (a function body over `data`). */
async function waitStored(page, domain, check, arg) {
  await page.waitForFunction(
    ([name, body, value]) => {
      try {
        // Whatever the domain's layout: the scenes are stored one key per scene.
        const data = window.__qsStoredData(name);
        return data !== undefined && new Function('data', 'arg', body)(data, value);
      } catch {
        return false;
      }
    },
    [domain, check, arg],
    { timeout: 30000 },
  );
}

const storedStatus = (page, sceneId, status) =>
  waitStored(page, 'scenes', 'return data.some((s) => s.id === arg[0] && s.status === arg[1]);', [sceneId, status]);

const column = (page, status) => page.locator(`#planning .board-col[data-status="${status}"]`);
const boardCard = (page, sceneId) => page.locator(`#planning .board-card[data-scene-id="${sceneId}"]`);

async function centre(locator) {
  const box = await locator.boundingBox();
  assert.ok(box, 'the element is on screen');
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** A mouse drag in small steps, as a hand makes it; `path` lists the points after the start. */
async function mouseDrag(page, from, path) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (const point of path) await page.mouse.move(point.x, point.y, { steps: 8 });
  await page.mouse.up();
}

/**
 * Picks the focused element up for a keyboard drag and waits until the drag
 * holds it: the sensor listens for the arrows only from then on.
 */
async function pickUp(page, locator) {
  await locator.focus();
  await page.keyboard.press('Space');
  await page.waitForFunction((el) => el.getAttribute('aria-pressed') === 'true', await locator.elementHandle());
}

/** The rows the dragged list row has passed: each is moved up, out of its way. */
const rowsMovedAside = (page, count) =>
  page.waitForFunction(
    (want) =>
      [...document.querySelectorAll('#planning .plan-list__row:not(.is-dragging)')].filter((row) => /translate3d\(0px, -[1-9]/.test(row.style.transform)).length === want,
    count,
  );

async function showView(page, name) {
  await page.getByRole('tab', { name }).click();
  await page.waitForSelector(`#planning .planning__view[data-view="${name.toLowerCase()}"]`);
}

test('board: a card dragged by mouse to another column takes its status, and keeps it after a reload', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  const card = boardCard(page, SCENES.codex);
  assert.equal(await column(page, 'idea').locator(`[data-scene-id="${SCENES.codex}"]`).count(), 1);
  const start = await centre(card.locator('.board-card__meta'));
  const target = await centre(column(page, 'revision'));
  await mouseDrag(page, start, [{ x: start.x + 20, y: start.y }, target]);
  await column(page, 'revision').locator(`[data-scene-id="${SCENES.codex}"]`).waitFor();
  await storedStatus(page, SCENES.codex, 'revision');

  // A drag that ends in the card's own column changes nothing.
  const other = await centre(boardCard(page, SCENES.canvas).locator('.board-card__meta'));
  await mouseDrag(page, other, [{ x: other.x + 30, y: other.y + 40 }]);
  assert.equal(await column(page, 'idea').locator(`[data-scene-id="${SCENES.canvas}"]`).count(), 1);

  await reopen(page);
  await column(page, 'revision').locator(`[data-scene-id="${SCENES.codex}"]`).waitFor();
  assert.equal(await column(page, 'idea').locator(`[data-scene-id="${SCENES.canvas}"]`).count(), 1);
  await page.close();
});

test('board: a card carried by keyboard (Space, Right, Right, Space) lands two columns over', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  await pickUp(page, boardCard(page, SCENES.canvas));
  await page.keyboard.press('ArrowRight');
  await page.locator('#planning .board-col.is-over[data-status="draft"]').waitFor();
  await page.keyboard.press('ArrowRight');
  await page.locator('#planning .board-col.is-over[data-status="revision"]').waitFor();
  await page.keyboard.press('Space');
  await column(page, 'revision').locator(`[data-scene-id="${SCENES.canvas}"]`).waitFor();
  await storedStatus(page, SCENES.canvas, 'revision');
  await reopen(page);
  await column(page, 'revision').locator(`[data-scene-id="${SCENES.canvas}"]`).waitFor();
  await page.close();
});

test('list: a row moved by keyboard keeps its place after a reload', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  await showView(page, 'List');
  const titles = () => page.locator('#planning .plan-list__title').allInnerTexts();
  const before = await titles();
  await pickUp(page, page.locator(`#planning .plan-list__row[data-scene-id="${SCENES.howTo}"] .plan-list__handle`));
  // Each key moves the row past one more: wait until the drag has put it there, however long the frames take.
  await page.keyboard.press('ArrowDown');
  await rowsMovedAside(page, 1);
  await page.keyboard.press('ArrowDown');
  await rowsMovedAside(page, 2);
  await page.keyboard.press('Space');
  const expected = [before[1], before[2], before[0], ...before.slice(3)];
  await page.waitForFunction(
    (want) => JSON.stringify([...document.querySelectorAll('#planning .plan-list__title')].map((e) => e.textContent)) === JSON.stringify(want),
    expected,
  );
  await waitStored(page, 'scenes', 'return data.find((s) => s.id === arg).order === 2;', SCENES.howTo);
  await reopen(page);
  await showView(page, 'List');
  assert.deepEqual(await titles(), expected);
  await page.close();
});

const lane = (page, name) => page.locator('#planning .tl-lane', { has: page.locator('.tl-lane__name', { hasText: name }) });
const placed = (page, laneName, sceneId) => lane(page, laneName).locator(`.tl-card[data-scene-id="${sceneId}"]`);
const unassignedCard = (page, sceneId) => page.locator(`#planning .tl-lane--unassigned .tl-card[data-scene-id="${sceneId}"]`);
const leftOf = async (locator) => Number.parseFloat(await locator.evaluate((el) => el.style.left));
const widthOf = async (locator) => Number.parseFloat(await locator.evaluate((el) => el.style.width));

async function addRows(page, count) {
  for (let n = 1; n <= count; n += 1) {
    await page.getByRole('button', { name: '+ New Timeline' }).click();
    await lane(page, `Timeline ${n}`).waitFor();
  }
}

const storedPlacement = (page, sceneId, offset, span) =>
  waitStored(
    page,
    'timeline',
    'return data.placements.some((p) => p.sceneId === arg[0] && p.offset === arg[1] && p.span === arg[2]);',
    [sceneId, offset, span],
  );

for (const crdt of [false, true]) {
  const mode = crdt ? 'CRDT on' : 'CRDT off';

  test(`${mode}: timeline cards go by mouse from Unassigned into a row, along it and into another row, and stay after a reload`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    await showView(page, 'Timeline');
    await addRows(page, 2);

    const track = async (name) => centre(lane(page, name).locator('.tl-track'));
    let from = await centre(unassignedCard(page, SCENES.codex));
    await mouseDrag(page, from, [{ x: from.x + 10, y: from.y + 10 }, await track('Timeline 1')]);
    await placed(page, 'Timeline 1', SCENES.codex).waitFor();
    from = await centre(unassignedCard(page, SCENES.canvas));
    await mouseDrag(page, from, [{ x: from.x, y: from.y + 20 }, await track('Timeline 1')]);
    await placed(page, 'Timeline 1', SCENES.canvas).waitFor();
    // Dropped at the end of the row's other cards: after the first one's three units.
    assert.equal(await leftOf(placed(page, 'Timeline 1', SCENES.canvas)), 3 * UNIT + 3);

    // Sideways in whole units: two units and a bit.
    from = await centre(placed(page, 'Timeline 1', SCENES.canvas).locator('.tl-card__title'));
    await mouseDrag(page, from, [{ x: from.x + 2 * UNIT + 10, y: from.y }]);
    await page.waitForFunction(
      (id) => document.querySelector(`#planning .tl-card[data-scene-id="${id}"]`)?.style.left === `${5 * 32 + 3}px`,
      SCENES.canvas,
    );

    // Down first, so the move reads as one to another row.
    from = await centre(placed(page, 'Timeline 1', SCENES.codex).locator('.tl-card__title'));
    await mouseDrag(page, from, [{ x: from.x, y: from.y + 30 }, await track('Timeline 2')]);
    await placed(page, 'Timeline 2', SCENES.codex).waitFor();
    assert.equal(await leftOf(placed(page, 'Timeline 2', SCENES.codex)), 3);

    await storedPlacement(page, SCENES.canvas, 5, 3);
    await storedPlacement(page, SCENES.codex, 0, 3);
    await reopen(page);
    await showView(page, 'Timeline');
    await placed(page, 'Timeline 2', SCENES.codex).waitFor();
    assert.equal(await leftOf(placed(page, 'Timeline 1', SCENES.canvas)), 5 * UNIT + 3);
    await page.close();
  });

  test(`${mode}: deleting a row that holds a scene asks first and sends the scene back to Unassigned, also after a reload`, async ({ context, url }) => {
    const page = await newPage(context, url, crdt);
    await showView(page, 'Timeline');
    await addRows(page, 1);
    const from = await centre(unassignedCard(page, SCENES.codex));
    await mouseDrag(page, from, [{ x: from.x + 10, y: from.y + 10 }, await centre(lane(page, 'Timeline 1').locator('.tl-track'))]);
    await placed(page, 'Timeline 1', SCENES.codex).waitFor();
    await storedPlacement(page, SCENES.codex, 0, 3);

    await lane(page, 'Timeline 1').getByRole('button', { name: 'Delete' }).click();
    const dialog = page.getByRole('dialog', { name: 'Delete "Timeline 1"?' });
    await dialog.getByText('It has 1 scene(s).').waitFor();
    await dialog.getByRole('button', { name: 'Delete' }).click();
    await lane(page, 'Timeline 1').waitFor({ state: 'detached' });
    await unassignedCard(page, SCENES.codex).waitFor();
    await waitStored(page, 'timeline', 'return data.rows.length === 0 && data.placements.length === 0;');

    await reopen(page);
    await showView(page, 'Timeline');
    await unassignedCard(page, SCENES.codex).waitFor();
    assert.equal(await page.locator('#planning .tl-lane').count(), 1, 'only the Unassigned lane is left');
    await page.close();
  });
}

test('timeline: a card carried by keyboard changes lanes, and the arrows move it by one unit', async ({ context, url }) => {
  const page = await newPage(context, url, true);
  await showView(page, 'Timeline');
  await addRows(page, 1);
  await pickUp(page, unassignedCard(page, SCENES.canvas));
  await page.keyboard.press('ArrowDown');
  await lane(page, 'Timeline 1').and(page.locator('.is-over')).waitFor();
  await page.keyboard.press('Space');
  const card = placed(page, 'Timeline 1', SCENES.canvas);
  await card.waitFor();
  await card.focus();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction((id) => document.querySelector(`#planning .tl-card[data-scene-id="${id}"]`)?.style.left === `${32 + 3}px`, SCENES.canvas);
  await storedPlacement(page, SCENES.canvas, 1, 3);
  await reopen(page);
  await showView(page, 'Timeline');
  assert.equal(await leftOf(placed(page, 'Timeline 1', SCENES.canvas)), UNIT + 3);
  await page.close();
});

test('timeline: resizing a card by mouse stores its final length once, not every step of the drag', async ({ context, url }) => {
  const page = await newPage(context, url, true);
  await showView(page, 'Timeline');
  await addRows(page, 1);
  const from = await centre(unassignedCard(page, SCENES.codex));
  await mouseDrag(page, from, [{ x: from.x + 10, y: from.y + 10 }, await centre(lane(page, 'Timeline 1').locator('.tl-track'))]);
  const card = placed(page, 'Timeline 1', SCENES.codex);
  await card.waitFor();
  await page.evaluate((key) => {
    window.__timelineWrites = 0;
    const original = Storage.prototype.setItem;
    Storage.prototype.setItem = function (name, value) {
      if (name.startsWith(key)) window.__timelineWrites += 1;
      return original.call(this, name, value);
    };
  }, TIMELINE_LOG_KEY);

  await card.hover();
  const handle = await centre(card.locator('.tl-card__resize'));
  await page.mouse.move(handle.x, handle.y);
  await page.mouse.down();
  for (let step = 1; step <= 12; step += 1) await page.mouse.move(handle.x + step * 16, handle.y);
  assert.equal(await page.evaluate(() => window.__timelineWrites), 0, 'nothing is stored while the handle is held');
  assert.equal(await widthOf(card), 9 * UNIT, 'the card follows the handle meanwhile');
  await page.mouse.up();
  await storedPlacement(page, SCENES.codex, 0, 9);
  assert.equal(await page.evaluate(() => window.__timelineWrites), 1, 'the release stores the length once');

  await reopen(page);
  await showView(page, 'Timeline');
  assert.equal(await widthOf(placed(page, 'Timeline 1', SCENES.codex)), 9 * UNIT);
  await page.close();
});

/** The next month, counted from this one, that has a 31st; and how many steps away it is. */
function monthWithThirtyFirst(now = new Date()) {
  for (let ahead = 0; ; ahead += 1) {
    const year = now.getFullYear();
    const month = now.getMonth() + ahead;
    if (new Date(year, month + 1, 0).getDate() === 31) return { ahead, year: new Date(year, month, 1).getFullYear(), month: new Date(year, month, 1).getMonth() };
  }
}

const dateKey = (year, month, day) => {
  const at = new Date(year, month, day);
  return `${at.getFullYear()}-${String(at.getMonth() + 1).padStart(2, '0')}-${String(at.getDate()).padStart(2, '0')}`;
};
const lastDay = (year, month) => new Date(year, month + 1, 0).getDate();
const dayCell = (page, date) => page.locator(`#planning .cal-day[data-date="${date}"]`);

test('calendar: a monthly appointment on the 31st shows on the last day of each following month, and after a reload', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  await showView(page, 'Calendar');
  const target = monthWithThirtyFirst();
  for (let i = 0; i < target.ahead; i += 1) await page.getByRole('button', { name: 'Next month' }).click();
  const first = dateKey(target.year, target.month, 31);
  await dayCell(page, first).click();
  await page.getByRole('button', { name: '+ New appointment' }).click();
  const form = page.getByRole('dialog', { name: 'New appointment' });
  await form.getByLabel('Title').fill('Chapter deadline');
  await form.getByLabel('Repeat').selectOption('monthly');
  await form.getByRole('button', { name: 'Save' }).click();
  await form.waitFor({ state: 'detached' });
  await dayCell(page, first).getByText('Chapter deadline').waitFor();
  await waitStored(page, 'appointments', 'return data.some((a) => a.title === "Chapter deadline" && a.recurrence === "monthly");');

  const later = [1, 2, 3, 4].map((n) => {
    const at = new Date(target.year, target.month + n, 1);
    return dateKey(at.getFullYear(), at.getMonth(), Math.min(31, lastDay(at.getFullYear(), at.getMonth())));
  });
  const walk = async () => {
    for (const date of later) {
      await page.getByRole('button', { name: 'Next month' }).click();
      await dayCell(page, date).getByText('Chapter deadline').waitFor();
      assert.equal(await page.locator('#planning .cal-day:not(.is-other-month) .cal-chip', { hasText: 'Chapter deadline' }).count(), 1, `one occurrence in the month of ${date}`);
    }
  };
  await walk();
  // Moving on left no day selected: the agenda lists the month.
  await page.locator('#planning .cal-agenda__head', { hasText: 'All appointments' }).waitFor();
  assert.equal(await page.locator('#planning .cal-agenda__item', { hasText: 'Chapter deadline' }).count(), 1);

  await reopen(page);
  await showView(page, 'Calendar');
  for (let i = 0; i < target.ahead; i += 1) await page.getByRole('button', { name: 'Next month' }).click();
  await dayCell(page, first).getByText('Chapter deadline').waitFor();
  await walk();
  await page.close();
});

test('calendar: an appointment whose end is before its start cannot be saved', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  await showView(page, 'Calendar');
  await page.getByRole('button', { name: '+ New appointment' }).click();
  const form = page.getByRole('dialog', { name: 'New appointment' });
  await form.getByLabel('Title').fill('Backwards');
  const day = (await form.getByLabel('Start').inputValue()).slice(0, 11);
  await form.getByLabel('Start').fill(`${day}10:00`);
  await form.getByLabel('End').fill(`${day}08:30`);
  await form.getByRole('alert').getByText('The end cannot be before the start.').waitFor();
  assert.equal(await form.getByRole('button', { name: 'Save' }).isDisabled(), true);
  await form.getByLabel('End').fill(`${day}11:00`);
  assert.equal(await form.getByRole('button', { name: 'Save' }).isDisabled(), false);
  await page.close();
});

test('calendar: M and a right click mark and unmark a writing day, kept after a reload', async ({ context, url }) => {
  const page = await newPage(context, url, false);
  await showView(page, 'Calendar');
  const now = new Date();
  const date = dateKey(now.getFullYear(), now.getMonth(), 12);
  await dayCell(page, date).focus();
  await page.keyboard.press('m');
  await dayCell(page, date).locator('.cal-day__writing').waitFor();
  await waitStored(page, 'writing-plans', 'return data.some((p) => p.date === arg && p.planType === "writing");', date);
  await reopen(page);
  await showView(page, 'Calendar');
  await dayCell(page, date).locator('.cal-day__writing').waitFor();
  await dayCell(page, date).click({ button: 'right' });
  await dayCell(page, date).locator('.cal-day__writing').waitFor({ state: 'detached' });
  await page.close();
});

const failed = await runSuite(tests, { root: distDir, contextOptions: { viewport: { width: 1400, height: 900 } } });
process.exit(failed === 0 ? 0 : 1);
