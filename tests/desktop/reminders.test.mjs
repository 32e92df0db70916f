// The real program under Xvfb, in a session bus of its own: a writing reminder
// set for the coming minute shows as a desktop notification (seen on the bus
// by dbus-monitor) without the Settings page ever being opened, and the
// page's test notification goes the same way.
//   node --experimental-websocket tests/desktop/reminders.test.mjs
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  assert,
  assertEqual,
  freshDataHome,
  inDesktopSession,
  removeDir,
  runTests,
  sleep,
  startDisplay,
  withProgram as withProgramIn,
} from './harness.mjs';

await inDesktopSession();

async function waitFor(check, what, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

/** Watches the session bus for calls that show a notification; `texts` holds every string they carried. */
async function watchNotifications() {
  const monitor = spawn('dbus-monitor', ['--session', "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let output = '';
  monitor.stdout.on('data', (d) => (output += d));
  const watch = {
    texts: () => [...output.matchAll(/^\s*string "((?:[^"\\]|\\.)*)"$/gm)].map((m) => m[1]),
    stop: () => monitor.kill('SIGTERM'),
  };
  // The monitor is listening once it sees a probe of our own (no server needs to answer it).
  await waitFor(() => {
    spawnSync('gdbus', ['call', '--session', '--dest', 'org.freedesktop.Notifications', '--object-path', '/org/freedesktop/Notifications',
      '--method', 'org.freedesktop.Notifications.Notify', 'probe', '0', '', 'monitor-probe', '', '@as []', '@a{sv} {}', '--', '-1'], { stdio: 'ignore', timeout: 5000 });
    return watch.texts().includes('monitor-probe');
  }, 'dbus-monitor to listen');
  return watch;
}

const pad = (n) => String(n).padStart(2, '0');

/** The next whole minute at least 40 s away, as "HH:MM" in local time, and when it is. */
function comingMinute(now = new Date()) {
  const at = new Date(now);
  at.setSeconds(0, 0);
  at.setMinutes(at.getMinutes() + 1);
  if (at.getTime() - now.getTime() < 40000) at.setMinutes(at.getMinutes() + 1);
  return { time: `${pad(at.getHours())}:${pad(at.getMinutes())}`, at };
}

function writeSettings(dataHome, settings) {
  const dir = join(dataHome, 'com.quillstead.app');
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'app-settings.json'), JSON.stringify({ locale: 'en', localeSetByUser: true, onboardingComplete: true, ...settings }, null, 2));
}

const READY = "document.querySelector('main#main-content')?.dataset.bootstrap === 'ready'";
const EVERY_DAY = [0, 1, 2, 3, 4, 5, 6];

const display = await startDisplay();
const dataHomes = [];
let watch = null;

try {
  watch = await watchNotifications();
  const withProgram = (dataHome, fn) => withProgramIn({ display: display.display, dataHome }, fn);

  await runTests([
    [
      'a reminder set for the coming minute raises a desktop notification, the Settings page never opened',
      async () => {
        const dataHome = freshDataHome();
        dataHomes.push(dataHome);
        const { time, at } = comingMinute();
        writeSettings(dataHome, { reminderEnabled: true, reminderTime: time, reminderDays: EVERY_DAY });
        await withProgram(dataHome, async (page) => {
          await waitFor(() => page.evaluate(READY).catch(() => false), 'the frame to be ready');
          const before = watch.texts().filter((t) => t === 'Time to write').length;
          await waitFor(
            () => watch.texts().filter((t) => t === 'Time to write').length > before,
            `the reminder at ${time}`,
            at.getTime() - Date.now() + 60000,
          );
          const texts = watch.texts();
          assertEqual(texts[texts.lastIndexOf('Time to write') + 1], 'Your daily writing goal is waiting.', 'the body follows the title');
          assert(Date.now() >= at.getTime(), 'not before its time');
          assertEqual(await page.evaluate("document.getElementById('settings') === null"), true, 'the Settings page stayed closed');
        });
      },
    ],
    [
      'the page sees notifications allowed, and its test notification reaches the bus',
      async () => {
        const dataHome = freshDataHome();
        dataHomes.push(dataHome);
        writeSettings(dataHome, { reminderEnabled: true, reminderTime: '09:00', reminderDays: [1, 2, 3, 4, 5] });
        await withProgram(dataHome, async (page) => {
          await waitFor(() => page.evaluate(READY).catch(() => false), 'the frame to be ready');
          await page.evaluate(`window.dispatchEvent(new KeyboardEvent('keydown', { key: '8', code: 'Digit8', altKey: true, bubbles: true }))`);
          await waitFor(() => page.evaluate("!!document.querySelector('#settings nav.settings-nav')"), 'the Settings page');
          await page.evaluate("[...document.querySelectorAll('#settings .settings-item')].find((b) => b.textContent === 'Miscellaneous').click()");
          const button = "[...document.querySelectorAll('#settings button')].find((b) => b.textContent === 'Send test notification')";
          await waitFor(() => page.evaluate(`!!${button}`), 'the test button (shown only while notifications are allowed)');
          await page.evaluate(`${button}.click()`);
          await waitFor(() => watch.texts().includes('Notifications are working correctly.'), 'the test notification on the bus');
        });
      },
    ],
  ]);
} finally {
  watch?.stop();
  display.stop();
  for (const dir of dataHomes) removeDir(dir);
}
