// Browser tests of the Settings page against the production build in Debian's
// chromium (a plain browser: no desktop bridge): every setting the page
// writes is found again after a reload, a theme file is imported and applied,
// a hostile one is refused and changes nothing, a writing reminder shows
// at its time without the page ever being opened, and a backup downloaded
// from the page restores with moving progress into every open tab.
// Build first: cd web && npx vite build. Run: node tests/e2e/run-settings.mjs
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runSuite } from './harness-server.mjs';

const distDir = join(fileURLToPath(new URL('.', import.meta.url)), '..', '..', '..', 'dist');
if (!existsSync(join(distDir, 'index.html'))) throw new Error(`no production build in ${distDir}: run npx vite build`);

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

const SETTINGS_KEY = 'quillstead:app-settings';

async function ready(page) {
  await page.waitForSelector('main#main-content[data-bootstrap="ready"]', { timeout: 20000 });
  const wizard = page.getByRole('dialog', { name: 'Welcome to Quillstead' });
  if (await wizard.isVisible().catch(() => false)) {
    await wizard.getByRole('button', { name: 'Continue' }).click();
    await wizard.getByRole('button', { name: 'Skip for now' }).click();
    await wizard.waitFor({ state: 'detached' });
  }
}

async function openSettings(page, group) {
  await page.keyboard.press('Alt+8');
  const nav = page.locator('#settings nav.settings-nav');
  await nav.waitFor({ timeout: 30000 });
  if (group) await nav.getByRole('button', { name: group, exact: true }).click();
  return page.locator('#settings .settings-content');
}

async function newPage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await ready(page);
  return page;
}

/** Waits until the stored settings (the local mirror of the settings file) pass the check. */
async function waitStored(page, check) {
  await page.waitForFunction(
    ([key, body]) => {
      try {
        return new Function('s', body)(JSON.parse(localStorage.getItem(key) ?? 'null') ?? {});
      } catch {
        return false;
      }
    },
    [SETTINGS_KEY, check],
    { timeout: 30000 },
  );
}

const switchOf = (scope, name) => scope.getByRole('switch', { name, exact: true });

async function setSwitch(scope, name, on) {
  const control = switchOf(scope, name);
  if ((await control.getAttribute('aria-checked')) !== String(on)) await control.click();
}

async function chooseOption(page, scope, selectLabel, optionName) {
  await scope.locator('.qs-select__trigger').and(scope.getByLabel(selectLabel, { exact: true })).click();
  await page.getByRole('option', { name: optionName, exact: true }).click();
}

test('every setting the page changes is there again after a reload', async ({ context, url }) => {
  const page = await newPage(context, url);
  let content = await openSettings(page, 'Appearance');

  // Interface and editor fonts, the bubble menu, a shortcut and the pen name.
  await content.getByRole('group', { name: 'Interface Font Size' }).getByRole('button', { name: '18', exact: true }).click();
  await chooseOption(page, content, 'Font Family', 'Palatino');
  await content.getByRole('slider', { name: 'Font Size', exact: true }).fill('20');
  await content.getByRole('group', { name: /Bubble menu size/ }).getByRole('button', { name: '17', exact: true }).click();
  await content.getByRole('button', { name: 'Keyboard shortcuts' }).click();
  await content.getByRole('button', { name: /^Search: / }).click();
  await page.keyboard.press('Control+Shift+P');
  await content.getByLabel('Pen name').fill('R. Vale');
  await waitStored(page, "return s.uiFontSize === 18 && s.fontSize === 20 && /Palatino/.test(s.fontFamily) && s.bubbleMenuSize === 17 && s.shortcuts?.globalSearch === 'Ctrl+Shift+P' && s.penName === 'R. Vale';");
  assert.equal(await page.evaluate(() => document.documentElement.style.fontSize), '18px');

  // Goals, reminders, accessibility, the tour and the canvas lines.
  content = await openSettings(page, 'Miscellaneous');
  await content.getByLabel('Daily word goal').fill('2500');
  await setSwitch(content, 'Show daily writing prompt on Dashboard', false);
  await setSwitch(content, 'Enable writing reminders', true);
  await content.getByLabel('Reminder time').fill('07:30');
  const days = content.getByRole('group', { name: 'Remind on days' });
  await days.locator('[data-day="1"]').click(); // Monday off
  await days.locator('[data-day="6"]').click(); // Saturday on
  for (const name of ['Reduce motion', 'Dyslexia-friendly font', 'High contrast']) await setSwitch(content, name, true);
  await setSwitch(content, 'Show quick tour', false);
  await content.getByRole('button', { name: 'Straight', exact: true }).click();
  await waitStored(
    page,
    "return s.dailyGoal === 2500 && s.showDailyPrompt === false && s.reminderEnabled && s.reminderTime === '07:30' && JSON.stringify(s.reminderDays) === '[2,3,4,5,6]' && s.reduceMotion && s.dyslexiaFont && s.highContrast && s.tourEnabled === false && s.canvasEdgeType === 'straight';",
  );
  const attributes = await page.evaluate(() => ({ ...document.documentElement.dataset }));
  assert.equal(attributes.highContrast, 'true');
  assert.equal(attributes.animations, 'off');

  // A theme applied from its preview, then the language last (the texts change with it).
  content = await openSettings(page, 'Appearance');
  await content.locator('.theme-card[data-theme-id="sage-dusk"] .theme-card__pick').click();
  await content.locator('.qs-theme-preview-bar').getByRole('button', { name: 'Apply' }).click();
  await waitStored(page, "return s.theme === 'sage-dusk';");
  await chooseOption(page, content, 'Interface Language', 'Ukrainian');
  await waitStored(page, "return s.locale === 'ua' && s.localeSetByUser === true;");

  await page.reload();
  await ready(page);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'sage-dusk');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'uk');
  content = await openSettings(page, 'Оформлення');
  const uiSizes = content.locator('.settings-ui-font .settings-size__presets');
  assert.equal(await uiSizes.locator('button[aria-pressed="true"]').textContent(), '18');
  assert.match(await content.locator('.settings-editor-font .qs-select__value').textContent(), /Palatino/);
  assert.equal(await content.locator('.settings-editor-font input[type="range"]').inputValue(), '20');
  assert.equal(await content.locator('.settings-bubble .settings-size__presets button[aria-pressed="true"]').textContent(), '17');
  assert.equal(await content.locator('.settings-writing input').inputValue(), 'R. Vale');
  assert.equal(await content.locator('.theme-card.active').getAttribute('data-theme-id'), 'sage-dusk');

  content = await openSettings(page, 'Різне');
  assert.equal(await content.locator('input[type="number"]').inputValue(), '2500');
  assert.equal(await content.locator('input[type="time"]').inputValue(), '07:30');
  const pressed = await content.locator('.settings-days button[aria-pressed="true"]').evaluateAll((els) => els.map((el) => el.dataset.day));
  assert.deepEqual(pressed.sort(), ['2', '3', '4', '5', '6']);
  const switches = await content.getByRole('switch').evaluateAll((els) => els.map((el) => el.getAttribute('aria-checked')));
  // Daily prompt, reminders, reduce motion, dyslexia font, high contrast, quick tour.
  assert.deepEqual(switches, ['false', 'true', 'true', 'true', 'true', 'false']);
  assert.equal(await content.locator('.settings-edge-types button[aria-pressed="true"]').count(), 1);
  assert.equal(await content.locator('.settings-edge-types button').nth(3).getAttribute('aria-pressed'), 'true');
});

const FRESH_THEME = {
  schemaVersion: 2,
  id: 'harbour-fog',
  name: 'Harbour Fog',
  group: 'dark',
  extends: 'literary-dark',
  color: { bg: '#123456', bg2: '#1b3d60', text: '#e8eef4', accent: '#f2b134', panel: 'rgba(10, 20, 30, 0.9)' },
  shape: { button: 'pill' },
};

async function importFile(page, content, name, text) {
  await content.getByLabel('Theme file').setInputFiles({ name, mimeType: 'application/json', buffer: Buffer.from(text) });
}

test('an imported theme file is checked, previewed, applied and kept', async ({ context, url }) => {
  const page = await newPage(context, url);
  const content = await openSettings(page, 'Appearance');
  await importFile(page, content, 'harbour-fog.qstheme.json', JSON.stringify(FRESH_THEME));
  const toast = page.locator('.toast-host .toast').filter({ hasText: 'Harbour Fog' });
  await toast.waitFor();
  assert.match(await toast.textContent(), /Loaded, but filled 5 gaps from the default theme\./);
  await page.waitForFunction(() => document.documentElement.dataset.theme === 'user:harbour-fog');
  assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--qs-bg').trim()), '#123456');
  assert.match(await content.locator('.qs-theme-preview-bar').textContent(), /Previewing “Harbour Fog”/);

  await content.locator('.qs-theme-preview-bar').getByRole('button', { name: 'Apply' }).click();
  await waitStored(page, "return s.theme === 'user:harbour-fog';");
  await page.reload();
  await ready(page);
  await page.waitForFunction(() => document.documentElement.dataset.theme === 'user:harbour-fog');
  assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--qs-bg').trim()), '#123456');
  const again = await openSettings(page, 'Appearance');
  assert.equal(await again.locator('.theme-card[data-theme-id="user:harbour-fog"] .theme-card__name').textContent(), 'Harbour Fog');
});

test('a hostile theme file is refused with the reason and changes nothing', async ({ context, url }) => {
  const page = await newPage(context, url);
  const content = await openSettings(page, 'Appearance');
  const themeBefore = await page.evaluate(() => document.documentElement.dataset.theme);
  const hostile = [
    ['a rule break in a custom property', { ...FRESH_THEME, cssVars: { '--qs-bg': 'red} body{display:none' } }, "❌ A custom style value in this theme isn't safe to use.", 'Problem near: cssVars.--qs-bg'],
    ['a remote image in a colour', { ...FRESH_THEME, color: { bg: 'url(https://evil.example/x.png)' } }, "❌ A color value in this theme isn't safe to use.", 'Problem near: color.bg'],
    ['an unknown field', { ...FRESH_THEME, onload: 'alert(1)' }, "❌ This file has unknown fields the app doesn't understand.", 'Problem near: onload'],
  ];
  for (const [what, theme, title, detail] of hostile) {
    await importFile(page, content, 'evil.qstheme.json', JSON.stringify(theme));
    const toast = page.locator('.toast-host .toast.error').filter({ hasText: title });
    await toast.waitFor({ timeout: 5000 }).catch(() => assert.fail(`no refusal shown for ${what}`));
    assert.match(await toast.textContent(), new RegExp(detail.replace(/[.*+?^${}()|[\]\\-]/g, '\\$&')));
    await toast.getByRole('button', { name: 'Close notification' }).click();
  }
  assert.equal(await page.evaluate(() => localStorage.getItem('quillstead:custom-themes')), null);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), themeBefore);
  assert.equal(await content.locator('.qs-theme-preview-bar').count(), 0);
  const rules = await page.evaluate(() => [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules].map((r) => r.cssText)).join('\n'));
  assert.equal(rules.includes('evil.example'), false);
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.body).display), 'none');
});

test('a writing reminder shows at its time though the Settings page was never opened', async ({ context, url }) => {
  const page = await context.newPage();
  // A Friday morning; the reminder is at nine on weekdays.
  await page.clock.install({ time: new Date(2026, 2, 6, 8, 58) });
  await page.addInitScript((key) => {
    localStorage.setItem(key, JSON.stringify({ reminderEnabled: true, reminderTime: '09:00', reminderDays: [1, 2, 3, 4, 5], onboardingComplete: true }));
    window.__shown = [];
    window.Notification = class {
      static permission = 'granted';
      static requestPermission = async () => 'granted';
      constructor(title, options) {
        window.__shown.push([title, options?.body]);
      }
    };
  }, SETTINGS_KEY);
  await page.goto(url);
  await ready(page);
  await page.clock.fastForward('01:00');
  assert.deepEqual(await page.evaluate(() => window.__shown), []);
  await page.clock.fastForward('01:30');
  await page.waitForFunction(() => window.__shown.length === 1);
  assert.deepEqual(await page.evaluate(() => window.__shown), [['Time to write', 'Your daily writing goal is waiting.']]);
  assert.equal(await page.locator('#settings').count(), 0);
});

const RECORDS = 'scene-records';
/** The stored scene texts, as one comparable text. */
const storedTexts = (page) => page.evaluate((domain) => JSON.stringify((window.__qsStoredData(domain) ?? []).map((r) => [r.id, r.content])), RECORDS);

test('a downloaded backup restores with moving progress, and every open tab reloads with the old texts', async ({ context, url }) => {
  const page = await newPage(context, url);
  const content = await openSettings(page, 'Backup & Diagnostics');
  await page.waitForFunction((domain) => (window.__qsStoredData(domain) ?? []).length > 0, RECORDS);
  const before = await storedTexts(page);

  const download = page.waitForEvent('download');
  await content.getByRole('button', { name: 'Create backup (.zip)' }).first().click();
  const archive = await (await download).path();
  assert.match((await download).suggestedFilename(), /^Quillstead_backup_\d{4}-\d{2}-\d{2}\.zip$/);
  await page.getByText('1 backups created this session').waitFor();

  // Another tab rewrites the first scene's text as a window that read the stored copy does.
  const other = await newPage(context, url);
  await other.evaluate((domain) => {
    // Each scene text is stored under a key of its own.
    const key = `quillstead:db:${domain}/${window.__qsStoredData(domain)[0].id}`;
    const env = JSON.parse(localStorage.getItem(key));
    const doc = { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Rewritten after the backup' }] }] };
    env.data = { ...env.data, content: JSON.stringify(doc), wordCount: 4 };
    env.parent = env.rev ?? null;
    env.rev = `other-tab-${Date.now().toString(36)}`;
    env.savedAt = new Date().toISOString();
    localStorage.setItem(key, JSON.stringify(env));
  }, RECORDS);
  // Tabs see each other's writes a moment later.
  await page.waitForFunction((domain) => window.__qsStoredText(domain).includes('Rewritten after the backup'), RECORDS);
  await other.evaluate(() => (window.__beforeRestore = true));
  await page.evaluate(() => (window.__beforeRestore = true));

  await page.locator('#settings input[type=file][accept=".zip,.qsbak"]').setInputFiles(archive);
  const preview = page.getByRole('dialog', { name: 'Restore preview' });
  await preview.waitFor();
  // Every percentage the preview shows while it restores, kept across the reload that follows.
  await page.evaluate(() => {
    const seen = [];
    new MutationObserver(() => {
      const shown = document.body.textContent.match(/Restoring… (\d+)%/);
      if (!shown || seen.at(-1) === Number(shown[1])) return;
      seen.push(Number(shown[1]));
      sessionStorage.setItem('restore-progress', JSON.stringify(seen));
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
  await preview.getByRole('button', { name: 'Confirm restore' }).click();

  for (const tab of [page, other]) {
    await tab.waitForFunction(() => !window.__beforeRestore && document.querySelector('main#main-content')?.dataset.bootstrap === 'ready', null, { timeout: 30000 });
    assert.equal(await storedTexts(tab), before);
  }
  const progress = JSON.parse(await page.evaluate(() => sessionStorage.getItem('restore-progress')));
  assert.ok(progress.length >= 3, `the progress moved in steps: ${progress}`);
  assert.deepEqual([...progress].sort((a, b) => a - b), progress);
  // The preview closes with the last step (it shows "Backup validated" then); the staging's end was shown before the apply.
  assert.ok(progress.at(-1) >= 45, `the bar went past the safety copy: ${progress}`);
});

test('the About group shows the build version and the privacy switch sets only its key', async ({ context, url }) => {
  const page = await newPage(context, url);
  const about = await openSettings(page, 'About');
  const version = JSON.parse(readFileSync(join(distDir, '..', 'web', 'package.json'), 'utf8')).version;
  assert.equal(await about.getByTestId('about-version').textContent(), version);
  const backup = await openSettings(page, 'Backup & Diagnostics');
  await setSwitch(backup, 'Share anonymous usage data', true);
  assert.equal(await page.evaluate(() => localStorage.getItem('qs_telemetry_enabled')), '1');
  await setSwitch(backup, 'Share anonymous usage data', false);
  assert.equal(await page.evaluate(() => localStorage.getItem('qs_telemetry_enabled')), null);
});

await runSuite(tests, { root: distDir });
