// Browser tests of the analytics page against the production build in
// Debian's chromium (a plain browser: no desktop bridge): the tutorial
// project's charts, figures that follow what was typed, jumps into the
// editor, snapshots, the report download and a right-to-left locale.
// Build first: cd web && npx vite build. Run: node tests/e2e/run-analytics.mjs
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite } from './harness-server.mjs';

const distDir = join(fileURLToPath(new URL('.', import.meta.url)), '..', '..', '..', 'dist');
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
const PROJECT = 'orchard';
const PAGE = '#analytics .analytics';
const EDITOR = '#editor .novel-editor .ProseMirror';
// The analysis of a page visit on a machine that other suites keep busy.
const LONG = { timeout: 30000 };

async function start(context, url, { locale } = {}) {
  const page = await context.newPage();
  page.workers = [];
  page.on('worker', (worker) => page.workers.push(worker.url()));
  // The first-run wizard is done already, and the locale chosen there.
  await page.addInitScript((value) => {
    if (localStorage.getItem('qs_crdt_sync') === null) localStorage.setItem('qs_crdt_sync', '0');
    if (localStorage.getItem('quillstead:app-settings') === null) {
      localStorage.setItem('quillstead:app-settings', JSON.stringify({ onboardingComplete: true, ...(value ? { locale: value, localeSetByUser: true } : {}) }));
    }
  }, locale ?? null);
  await page.goto(url);
  await ready(page);
  return page;
}

async function ready(page) {
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', LONG);
}

/** Opens the page (Alt+6) and waits until the prose of this visit is analysed and the last section is on screen. */
async function openAnalytics(page) {
  await page.keyboard.press('Alt+6');
  await page.waitForSelector(`${PAGE} .analytics-head`, LONG);
  await page.waitForFunction((selector) => !document.querySelector(`${selector}[data-analysing]`), PAGE, LONG);
  await page.waitForSelector(`${PAGE} .analytics-readability-section`, LONG);
}

const card = (page, label) => page.locator(`${PAGE} .stat-card`, { hasText: label }).locator('.stat-value').innerText();

/** The scene words of the tutorial project as the stored domains hold them. */
async function storedProjectWords(page) {
  return page.evaluate((projectId) => {
    const data = (domain) => window.__qsStoredData(domain) ?? [];
    const chapters = new Set(data('chapters').filter((c) => c.projectId === projectId).map((c) => c.id));
    return data('scenes').filter((s) => chapters.has(s.chapterId)).reduce((sum, s) => sum + s.wordCount, 0);
  }, PROJECT);
}

/** Waits until the stored domain passes the check (a function body over `data`). */
async function waitStored(page, domain, check, arg) {
  await page.waitForFunction(
    ([domain, body, value]) => {
      try {
        const data = window.__qsStoredData(domain);
        return data !== undefined && new Function('data', 'arg', body)(data, value);
      } catch {
        return false;
      }
    },
    [domain, check, arg],
    LONG,
  );
}

/** Scrolls a chart's place into view and waits for the chart to be built there. */
async function inView(page, chart) {
  await page.locator(`${PAGE} [data-chart="${chart}"]`).scrollIntoViewIfNeeded(LONG);
  await page.locator(`${PAGE} [data-chart="${chart}"] svg.recharts-surface`).waitFor({ state: 'attached', ...LONG });
}

const repeatRow = (page, group, text) =>
  page.locator(`${PAGE} .analytics-group`, { hasText: group }).locator('.analytics-repeat').filter({ has: page.locator('.analytics-repeat__text', { hasText: new RegExp(`^${text}$`) }) });

test('the tutorial project shows its charts, its prose analysed in a worker', async ({ context, url }) => {
  const page = await start(context, url);
  await waitStored(page, 'scenes', 'return data.length > 0;');
  await openAnalytics(page);
  assert.equal(await card(page, 'TOTAL WORDS'), (await storedProjectWords(page)).toLocaleString('en'));
  assert.equal(await card(page, 'SCENES'), '6');
  assert.equal(await card(page, 'CHAPTERS'), '2');
  // Seven weekday bars (two weeks of sessions), a bar per chapter, the trend and the tension curve.
  assert.equal(await page.locator(`${PAGE} [data-chart="weekdays"] .recharts-bar-rectangle`).count(), 7);
  assert.equal(await page.locator(`${PAGE} [data-chart="chapters"] .recharts-bar-rectangle`).count(), 2);
  // A chart further down is built once its place nears the viewport: the tension curve, far below, not before.
  assert.equal(await page.locator(`${PAGE} [data-chart="engagement"] .recharts-line-curve`).count(), 0);
  await inView(page, 'trend');
  assert.equal(await page.locator(`${PAGE} [data-chart="trend"] .recharts-line-curve`).count(), 1);
  await inView(page, 'engagement');
  assert.equal(await page.locator(`${PAGE} [data-chart="engagement"] .recharts-line-curve`).count(), 2);
  // The last section is out of view: its text is in the page though it is not laid out until scrolled to.
  assert.match(await page.locator(`${PAGE} .analytics-readability__score`).textContent(), /^\d+$/);
  assert.ok((await page.locator(`${PAGE} .analytics-phrase`).count()) > 0, 'the fingerprint lists word pairs');
  assert.ok(page.workers.some((address) => address.includes('analysis.worker')), `the analysis ran in a worker: ${page.workers}`);

  // The act view draws the acts that hold words; the choice outlives a reload.
  await page.getByRole('button', { name: 'By Act' }).click();
  await page.locator(`${PAGE} [data-chart="acts"] .recharts-bar-rectangle`).first().waitFor();
  await page.reload();
  await ready(page);
  await openAnalytics(page);
  await page.locator(`${PAGE} [data-chart="acts"]`).waitFor();
  await page.close();
});

test('after typing in a scene and a reload the figures follow, and a word leads back to the scene', async ({ context, url }) => {
  const page = await start(context, url);
  await waitStored(page, 'scenes', 'return data.length > 0;');
  const before = await storedProjectWords(page);
  await page.keyboard.press('Alt+2');
  await page.waitForSelector(EDITOR, LONG);
  await page.locator('#editor .structure-scene', { hasText: 'The Last Lamplighter' }).first().click();
  await page.waitForFunction(() => document.querySelector('#editor .novel-editor')?.getAttribute('data-scene-id') === 'welcome-scene-5', null, LONG);
  await page.locator(EDITOR).click();
  await page.keyboard.press('Control+End');
  // Twelve times: more than any word of the tutorial, so it heads the list.
  await page.keyboard.type(` ${Array(12).fill('zephyr').join(' ')}.`);
  await waitStored(page, 'scene-records', "return data.some((r) => r.id === 'welcome-scene-5' && r.content.includes('zephyr zephyr zephyr'));");
  await waitStored(page, 'scenes', 'return data.reduce((n, s) => n + s.wordCount, 0) > arg;', before);

  await page.reload();
  await ready(page);
  await openAnalytics(page);
  assert.equal(await card(page, 'TOTAL WORDS'), (before + 12).toLocaleString('en'));
  const row = repeatRow(page, 'Top Words', 'zephyr');
  assert.equal(await row.locator('.analytics-repeat__count').innerText(), '12x');

  await row.getByRole('button', { name: 'Jump to →' }).click();
  await page.waitForSelector('#editor:not([hidden])', LONG);
  await page.waitForFunction(() => document.querySelector('#editor .novel-editor')?.getAttribute('data-scene-id') === 'welcome-scene-5', null, LONG);
  await page.close();
});

test('snapshots are captured, kept across a reload, and two show the style evolution', async ({ context, url }) => {
  const page = await start(context, url);
  await openAnalytics(page);
  const capture = (name) => page.locator(`${PAGE} .analytics-fingerprint`).getByRole('button', { name });
  await capture('Capture snapshot').click();
  await capture('Saved ✓').waitFor();
  await waitStored(page, 'fingerprints', 'return data.filter((s) => s.projectId === arg).length === 1;', PROJECT);
  await page.reload();
  await ready(page);
  await openAnalytics(page);
  await page.locator(`${PAGE} .analytics-history`, { hasText: '1 / 20 max' }).waitFor();
  assert.equal(await page.locator(`${PAGE} .analytics-evolution`).count(), 0);
  await capture('Capture snapshot').click();
  // A flat line has no height, so it is waited for as drawn, not as visible.
  await page.locator(`${PAGE} [data-chart="evolution"]`).scrollIntoViewIfNeeded(LONG);
  await page.locator(`${PAGE} [data-chart="evolution"] .recharts-line-curve`).nth(2).waitFor({ state: 'attached' });
  await page.locator(`${PAGE} .analytics-history`, { hasText: '2 / 20 max' }).waitFor();
  await page.close();
});

test('the report is downloaded as analytics-report.md', async ({ context, url }) => {
  const page = await start(context, url);
  await waitStored(page, 'scenes', 'return data.length > 0;');
  await openAnalytics(page);
  const [download] = await Promise.all([page.waitForEvent('download', LONG), page.getByRole('button', { name: 'Export report' }).click()]);
  assert.equal(download.suggestedFilename(), 'analytics-report.md');
  const text = await readFile(await download.path(), 'utf8');
  const lines = text.split('\n');
  assert.equal(lines[0], '# Writing analytics');
  assert.equal(lines[2], `- Total words: ${(await storedProjectWords(page)).toLocaleString('en')}`);
  assert.equal(lines[3], '- Scenes: 6 (0 final)');
  assert.equal(lines[4], '- Sessions: 14');
  assert.match(text, /\n## Style\n- Readability \(Flesch\): \d+\n/);
  await page.getByText('Report exported').waitFor();
  await page.getByText('Downloaded as analytics-report.md').waitFor();
  await page.close();
});

test('in Arabic the page reads right to left with its charts', async ({ context, url }) => {
  const page = await start(context, url, { locale: 'ar' });
  await page.waitForFunction(() => document.documentElement.dir === 'rtl');
  await openAnalytics(page);
  await page.locator(`${PAGE} .analytics-head__title`, { hasText: 'التحليلات' }).waitFor();
  await page.locator(`${PAGE} .analytics-section__title`, { hasText: 'بنية المشروع' }).waitFor();
  assert.equal(await page.locator(`${PAGE} [data-chart="weekdays"] .recharts-bar-rectangle`).count(), 7);
  await page.close();
});

await runSuite(tests, { root: distDir, contextOptions: { viewport: { width: 1400, height: 900 }, acceptDownloads: true } });
