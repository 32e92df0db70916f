// Keystroke-to-paint in the desktop program (WebKitGTK) with real key events
// from the X server: typing at the end of the 10,000-word scene of the
// 200,000-word bench manuscript, beside the same keys typed into a bare
// WebKitGTK contenteditable holding the same text, in the same run. Rounds
// alternate the two. Also prints the share of the typing time the page spent
// in local-storage writes (the storage side of each key).
//   node --experimental-websocket bench/editor-bench-desktop.mjs [rounds] [--keys=N] [--delay=MS] [--crdt=0|1]
import { inDesktopSession, removeDir, startDisplay } from '../tests/desktop/harness.mjs';
import { quantile } from './benchProject.mjs';
import { LATENCY_PROBE, benchKeys, benchProfile, openBarePage, openBigScene, typeText } from './desktopEditor.mjs';
import { freshDataHome } from '../tests/desktop/harness.mjs';

await inDesktopSession();

const arg = (name, fallback) => {
  const found = process.argv.find((a) => a.startsWith(`--${name}=`));
  return found ? found.slice(name.length + 3) : fallback;
};
const rounds = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) ?? 2);
const KEYS = Number(arg('keys', 240));
const DELAY = Number(arg('delay', 60));
const crdt = arg('crdt', '1');
const TARGET = 1.5;

// Time spent inside localStorage writes while typing, and how many there were.
// The desktop program's window.localStorage is its own object
// (web/platform/desktopStorage/installLocalStorage.js), whose methods are not
// Storage.prototype's: the methods the page finds on the object it uses are
// wrapped. On an engine Storage they are wrapped on the prototype, as defining
// a property there would store a key.
const STORAGE_PROBE = `(() => {
  const storage = window.localStorage;
  const stats = (window.__qsStorage = { ms: 0, writes: 0, bytes: 0, removals: 0 });
  const getter = (Object.getOwnPropertyDescriptor(window, 'localStorage') ?? Object.getOwnPropertyDescriptor(Window.prototype, 'localStorage'))?.get;
  const ownObject = typeof getter === 'function' && !/\\[native code\\]/.test(Function.prototype.toString.call(getter));
  const holder = ownObject ? storage : Storage.prototype;
  const timed = (name, count) => {
    const original = holder[name];
    if (typeof original !== 'function') return;
    const wrapped = function (...args) {
      const start = performance.now();
      try {
        return original.apply(this, args);
      } finally {
        stats.ms += performance.now() - start;
        count(args);
      }
    };
    Object.defineProperty(holder, name, { configurable: true, writable: true, value: wrapped });
  };
  const wrote = (value) => {
    stats.writes += 1;
    stats.bytes += String(value).length;
  };
  timed('setItem', ([, value]) => wrote(value));
  timed('compareAndSetItem', ([, , value]) => wrote(value));
  timed('removeItem', () => (stats.removals += 1));
  return ownObject ? 'own object' : 'Storage.prototype';
})()`;

async function typeInto(opened, display, withStorage) {
  await opened.page.evaluate(LATENCY_PROBE);
  if (withStorage) await opened.page.evaluate(STORAGE_PROBE);
  const started = Date.now();
  await typeText(benchKeys(KEYS), DELAY, display);
  // The last keys' frames.
  for (let i = 0; i < 50 && (await opened.page.evaluate('window.__qsKeys.length')) < KEYS; i++) await new Promise((r) => setTimeout(r, 100));
  const keys = await opened.page.evaluate('window.__qsKeys');
  const storage = withStorage ? await opened.page.evaluate('window.__qsStorage') : null;
  return { keys, storage, wallMs: Date.now() - started };
}

const display = await startDisplay();
const homes = [];
try {
  const profile = await benchProfile(display.display, { crdt });
  homes.push(profile.dataHome);
  const ours = [];
  const floor = [];
  let storage = { ms: 0, writes: 0, bytes: 0, removals: 0 };
  let wallMs = 0;
  for (let r = 0; r < rounds; r++) {
    const order = r % 2 === 0 ? ['bare', 'ours'] : ['ours', 'bare'];
    for (const which of order) {
      if (which === 'bare') {
        const home = freshDataHome();
        homes.push(home);
        const bare = await openBarePage(display.display, home);
        try {
          floor.push(...(await typeInto(bare, display.display, false)).keys);
        } finally {
          await bare.stop();
        }
      } else {
        const program = await openBigScene(display.display, profile.dataHome);
        try {
          const result = await typeInto(program, display.display, true);
          ours.push(...result.keys);
          storage = {
            ms: storage.ms + result.storage.ms,
            writes: storage.writes + result.storage.writes,
            bytes: storage.bytes + result.storage.bytes,
            removals: storage.removals + result.storage.removals,
          };
          wallMs += result.wallMs;
        } finally {
          await program.stop();
        }
      }
    }
  }
  const fmt = (n) => (Number.isFinite(n) ? n.toFixed(1) : 'n/a');
  const paint = (list) => list.map(([ms]) => ms);
  const queued = (list) => list.map(([, q]) => q);
  const p95 = quantile(paint(ours), 0.95);
  const floorP95 = quantile(paint(floor), 0.95);
  console.log(`desktop editor bench (WebKitGTK, CRDT ${crdt === '1' ? 'on' : 'off'}, ${rounds} rounds, ${KEYS} keys each, ${DELAY} ms apart)`);
  console.log(`keystroke-to-paint: p50 ${fmt(quantile(paint(ours), 0.5))} ms, p95 ${fmt(p95)} ms (${ours.length} keys); keydown queued p95 ${fmt(quantile(queued(ours), 0.95))} ms`);
  console.log(`  floor (bare contenteditable, same text and keys): p50 ${fmt(quantile(paint(floor), 0.5))} ms, p95 ${fmt(floorP95)} ms; keydown queued p95 ${fmt(quantile(queued(floor), 0.95))} ms`);
  console.log(`  storage writes while typing: ${storage.writes} (${(storage.bytes / 1024).toFixed(0)} KB) and ${storage.removals} removals, ${fmt(storage.ms)} ms in all, ${fmt((storage.ms / Math.max(1, ours.length)))} ms a key`);
  console.log(`p95 ratio: ${(p95 / floorP95).toFixed(2)}x the bare contenteditable (target: within ${TARGET}x)`);
} finally {
  display.stop();
  for (const home of homes) removeDir(home);
}
