// The program's own local storage, in the real program under Xvfb: far past
// the engine's 5 MB, durable across kill -9, one store for every window with
// `storage` events, the standard's semantics, strings kept code unit for code
// unit, and the store file's damage (recovered row by row) and lock handling.
import { readdirSync, readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import {
  assert,
  assertEqual,
  connectPage,
  dataHomes,
  inDesktopSession,
  runTests,
  sleep,
  startDisplay,
  startProgram,
  waitFor,
} from './harness.mjs';

await inDesktopSession();

const MAIN = 'app://quillstead/index.html';
const SECOND = 'app://quillstead/?second';

const display = await startDisplay();
const homes = dataHomes();
const newHome = () => homes.fresh();

const dataDir = (home) => join(home, 'com.quillstead.app');

async function withProgram(home, fn) {
  const program = await startProgram({ display: display.display, dataHome: home });
  try {
    const page = await connectPage(program.port, MAIN);
    try {
      return await fn(page, program);
    } finally {
      page.close();
    }
  } finally {
    await program.stop();
  }
}

// Built the same way in the page on both runs; mixes ASCII, Cyrillic, CJK,
// Arabic and an astral character so the size is not all one-byte text.
const bigValueSource = `(i) => {
  const unit = 'Глава ' + i + ' 第' + i + '章 فصل \\u{1F4D6} ';
  return (unit.repeat(Math.ceil(262144 / unit.length))).slice(0, 262144);
}`;

// QS_TEST_FILTER=text runs only the tests whose name contains it.
const only = (tests) => tests.filter(([name]) => !process.env.QS_TEST_FILTER || name.includes(process.env.QS_TEST_FILTER));

await runTests(only([
  [
    'holds 50 MB in 200 keys and reads every byte back after a restart',
    async () => {
      const home = newHome();
      await withProgram(home, async (page) => {
        const written = await page.evaluate(`(() => {
          const make = ${bigValueSource};
          let total = 0;
          for (let i = 0; i < 200; i++) {
            const value = make(i);
            localStorage.setItem('quillstead:big:' + i, value);
            total += value.length;
          }
          return total;
        })()`);
        assert(written >= 50 * 1024 * 1024, `wrote ${written} code units`);
      });
      await withProgram(home, async (page) => {
        const check = await page.evaluate(`(() => {
          const make = ${bigValueSource};
          const wrong = [];
          for (let i = 0; i < 200; i++) if (localStorage.getItem('quillstead:big:' + i) !== make(i)) wrong.push(i);
          return { wrong, length: localStorage.length };
        })()`);
        assertEqual(check.wrong, [], 'keys whose value came back different:');
        assert(check.length >= 200, `length ${check.length}`);
      });
    },
  ],
  [
    'a write answered just before kill -9 is there in the next run',
    async () => {
      const home = newHome();
      const program = await startProgram({ display: display.display, dataHome: home });
      const page = await connectPage(program.port, MAIN);
      const marker = `written-${Date.now()}`;
      await page.evaluate(`(localStorage.setItem('quillstead:crash-marker', ${JSON.stringify(marker)}), localStorage.setItem('quillstead:crash-big', 'y'.repeat(3 * 1024 * 1024)), true)`);
      program.child.kill('SIGKILL');
      page.close();
      await program.exit;
      await withProgram(home, async (again) => {
        assertEqual(await again.evaluate("localStorage.getItem('quillstead:crash-marker')"), marker);
        assertEqual(await again.evaluate("localStorage.getItem('quillstead:crash-big')?.length"), 3 * 1024 * 1024);
      });
    },
  ],
  [
    'two windows share one store: each sees the other\'s writes at once and hears them as storage events',
    () =>
      withProgram(newHome(), async (main, program) => {
        await main.evaluate("window.__QUILLSTEAD__.invoke('open_detached_window', { label: 'detached-codex', route: '/?second' })");
        // Connecting while the new view is still on about:blank can leave the
        // inspector's first evaluation unanswered; let it reach our page.
        await sleep(1500);
        const second = await connectPage(program.port, SECOND);
        try {
          const listen = `(() => {
            window.__heard = [];
            addEventListener('storage', (e) => {
              if (e.key === null || e.key.startsWith('ls-test:'))
                window.__heard.push({ key: e.key, oldValue: e.oldValue, newValue: e.newValue, url: e.url,
                  area: e.storageArea === localStorage, type: e.constructor.name });
            });
            return true;
          })()`;
          await main.evaluate(listen);
          await second.evaluate(listen);

          // Written in one window, read in the other with no wait at all.
          assertEqual(
            await main.evaluate("(localStorage.setItem('ls-test:a', 'from main'), true)"),
            true,
          );
          assertEqual(await second.evaluate("localStorage.getItem('ls-test:a')"), 'from main');
          await second.evaluate("localStorage.setItem('ls-test:a', 'from second')");
          assertEqual(await main.evaluate("localStorage.getItem('ls-test:a')"), 'from second');
          await second.evaluate("localStorage.setItem('ls-test:a', 'from second')"); // unchanged: no event
          await main.evaluate("localStorage.removeItem('ls-test:a')");
          assertEqual(await second.evaluate("localStorage.getItem('ls-test:a')"), null);

          const inSecond = await waitFor(second, "window.__heard.length >= 2 && window.__heard", 'events in the second window');
          assertEqual(inSecond, [
            { key: 'ls-test:a', oldValue: null, newValue: 'from main', url: MAIN, area: true, type: 'StorageEvent' },
            { key: 'ls-test:a', oldValue: 'from second', newValue: null, url: MAIN, area: true, type: 'StorageEvent' },
          ]);
          const inMain = await waitFor(main, "window.__heard.length >= 1 && window.__heard", 'events in the main window');
          assertEqual(inMain, [
            { key: 'ls-test:a', oldValue: 'from main', newValue: 'from second', url: SECOND, area: true, type: 'StorageEvent' },
          ]);

          // The main window is the running program, which may write its own
          // keys again right after a clear; what matters is that ours are gone.
          await second.evaluate("localStorage.setItem('ls-test:b', 'before clear')");
          assertEqual(await main.evaluate("localStorage.getItem('ls-test:b')"), 'before clear');
          await second.evaluate('localStorage.clear()');
          assertEqual(await main.evaluate("localStorage.getItem('ls-test:b')"), null);
          assertEqual(await main.evaluate("Object.keys(localStorage).filter((k) => k.startsWith('ls-test:'))"), []);
          const cleared = await waitFor(main, "window.__heard.length >= 3 && window.__heard[2]", 'the clear event');
          assertEqual(cleared, { key: null, oldValue: null, newValue: null, url: SECOND, area: true, type: 'StorageEvent' });
          await sleep(300);
          assertEqual(await second.evaluate('window.__heard.length'), 2, 'the writing window hears nothing of its own writes:');
        } finally {
          second.close();
        }
      }),
  ],
  [
    'clear, key(i), length and keys as properties behave as the standard says',
    () =>
      withProgram(newHome(), async (page) => {
        const result = await page.evaluate(`(() => {
          localStorage.clear();
          const out = { emptyLength: localStorage.length, emptyKey: localStorage.key(0) };
          localStorage.setItem('c', '1');
          localStorage.setItem('a', 2);            // values become strings
          localStorage.b = 3;                      // property assignment stores too
          localStorage.setItem('a', 'again');      // keeps its place
          out.keys = [0, 1, 2, 3].map((i) => localStorage.key(i));
          out.wrapped = localStorage.key(4294967296);  // unsigned long: 2^32 is 0
          out.negative = localStorage.key(-1);
          out.length = localStorage.length;
          out.objectKeys = Object.keys(localStorage);
          out.property = localStorage.b;
          out.absentProperty = localStorage.zzz === undefined;
          out.methodWins = (localStorage.setItem('getItem', 'x'), typeof localStorage.getItem);
          out.stillStored = localStorage.getItem('getItem');
          delete localStorage.getItem;
          out.deleteLeavesMethod = typeof localStorage.getItem;
          delete localStorage.c;
          out.afterDelete = localStorage.getItem('c');
          try { localStorage.setItem('only-key'); } catch (e) { out.tooFew = e instanceof TypeError; }
          out.instance = localStorage instanceof Storage;
          out.sessionIsEngine = sessionStorage !== localStorage && sessionStorage instanceof Storage;
          out.prototype = Object.getPrototypeOf(localStorage) === Storage.prototype;
          out.inOperator = ['b' in localStorage, 'zzz' in localStorage, 'getItem' in localStorage];
          Object.defineProperty(localStorage, 'd', { value: 4 });  // a defined property is stored, too
          out.defined = localStorage.getItem('d');
          const before = localStorage.length;
          localStorage[Symbol.for('qs')] = 'not a key';
          out.symbolNotStored = localStorage.length === before && localStorage[Symbol.for('qs')] === 'not a key';
          try { localStorage.getItem.call({}, 'a'); } catch (e) { out.foreignThis = e instanceof TypeError; }
          localStorage.removeItem('d');
          localStorage.clear();
          out.cleared = [localStorage.length, localStorage.getItem('a'), Object.keys(localStorage)];
          return out;
        })()`);
        assertEqual(result, {
          emptyLength: 0,
          emptyKey: null,
          keys: ['c', 'a', 'b', null],
          wrapped: 'c',
          negative: null,
          length: 3,
          objectKeys: ['c', 'a', 'b'],
          property: '3',
          absentProperty: true,
          methodWins: 'function',
          stillStored: 'x',
          deleteLeavesMethod: 'function',
          afterDelete: null,
          tooFew: true,
          instance: true,
          sessionIsEngine: true,
          prototype: true,
          inOperator: [true, false, true],
          defined: '4',
          symbolNotStored: true,
          foreignThis: true,
          cleared: [0, null, []],
        });
      }),
  ],
  [
    'keys and values with every kind of Unicode round-trip code unit for code unit across a restart',
    async () => {
      const home = newHome();
      const cases = `[
        'plain', '', 'nul\\u0000inside', '\\u{1F4D6}\\u{1D11E} pairs', 'مرحبا بالعالم \\u202Eltr\\u202C',
        'lone high \\uD800 end', 'lone low \\uDFFF end', '\\uDC00\\uD800 reversed', '\\uFEFF\\uFFFE\\uFFFF',
        'עברית', 'Ελληνικά', '中文 テキスト', 'e\\u0301 combining',
      ]`;
      await withProgram(home, (page) =>
        page.evaluate(`(${cases}).forEach((text, i) => localStorage.setItem('u:' + text, text + '|' + i))`),
      );
      await withProgram(home, async (page) => {
        const wrong = await page.evaluate(
          `(${cases}).map((text, i) => localStorage.getItem('u:' + text) === text + '|' + i ? null : i).filter((i) => i !== null)`,
        );
        assertEqual(wrong, []);
        const keysBack = await page.evaluate(
          `Object.keys(localStorage).filter((k) => k.startsWith('u:')).length === (${cases}).length`,
        );
        assertEqual(keysBack, true);
      });
    },
  ],
  [
    'a file that is no store at all is moved aside whole, logged at warn, and the program starts with its report alone',
    async () => {
      const home = newHome();
      mkdirSync(dataDir(home), { recursive: true });
      const garbage = Buffer.alloc(16384, 0x5a);
      writeFileSync(join(dataDir(home), 'local-storage.db'), garbage);
      await withProgram(home, async (page, program) => {
        const kept = readdirSync(dataDir(home)).filter((f) => /^local-storage\.db\.damaged-[0-9T]+$/.test(f));
        assertEqual(kept.length, 1, `files: ${readdirSync(dataDir(home))}`);
        assert(readFileSync(join(dataDir(home), kept[0])).equals(garbage), 'the kept file is not the damaged one, byte for byte');
        assert(new RegExp(`warn.*\\[local-storage\\].*${kept[0]}`).test(program.log), program.log);
        assertEqual(await page.evaluate("(localStorage.setItem('after', 'ok'), localStorage.getItem('after'))"), 'ok');
        const report = await page.evaluate("JSON.parse(localStorage.getItem('qs_store_recovery'))");
        assertEqual([report.damagedFile, report.recoveredKeys, report.complete], [join(dataDir(home), kept[0]), 0, false]);
      });
    },
  ],
  [
    'a damaged store with readable rows keeps them, reports what it recovered and keeps the damaged file byte for byte',
    async () => {
      const home = newHome();
      const value = (i) => `${i % 3 === 0 ? 'Глава' : 'chapter'} ${i} `.padEnd(600, String.fromCharCode(97 + (i % 26)));
      await withProgram(home, (page) =>
        page.evaluate(`(() => {
          const value = ${value.toString()};
          for (let i = 0; i < 400; i++) localStorage.setItem('ls-damage:' + i, value(i));
          return true;
        })()`),
      );
      // One leaf page of the rows' table, picked by its page type (13) and
      // by holding our keys, overwritten with noise.
      const file = join(dataDir(home), 'local-storage.db');
      const bytes = readFileSync(file);
      const pageSize = bytes.readUInt16BE(16);
      const marker = Buffer.from('ls-damage:', 'utf16le');
      const leaves = [];
      for (let page = 1; page * pageSize <= bytes.length; page++) {
        const start = (page - 1) * pageSize;
        const body = bytes.subarray(start, start + pageSize);
        if (body[page === 1 ? 100 : 0] === 13 && body.includes(marker)) leaves.push(page);
      }
      assert(leaves.length >= 4, `table leaves holding our rows: ${leaves}`);
      const victim = leaves[Math.floor(leaves.length / 2)];
      for (let i = 0; i < pageSize; i++) bytes[(victim - 1) * pageSize + i] = (i * 131 + 7) & 0xff;
      writeFileSync(file, bytes);

      await withProgram(home, async (page, program) => {
        const kept = readdirSync(dataDir(home)).filter((f) => /^local-storage\.db\.damaged-[0-9T]+$/.test(f));
        assertEqual(kept.length, 1, `files: ${readdirSync(dataDir(home))}`);
        assert(readFileSync(join(dataDir(home), kept[0])).equals(bytes), 'the kept file is not the damaged one, byte for byte');
        assert(new RegExp(`warn.*\\[local-storage\\].*${kept[0]}`).test(program.log), program.log);
        const found = await page.evaluate(`(() => {
          const value = ${value.toString()};
          const back = [], wrong = [];
          for (let i = 0; i < 400; i++) {
            const stored = localStorage.getItem('ls-damage:' + i);
            if (stored === null) continue;
            back.push(i);
            if (stored !== value(i)) wrong.push(i);
          }
          return { back, wrong, report: JSON.parse(localStorage.getItem('qs_store_recovery')) };
        })()`);
        assertEqual(found.wrong, [], 'rows that came back with another value:');
        // A leaf holds a handful of rows: the rest, before and after it, are back.
        assert(found.back.length >= 380 && found.back.length < 400, `rows back: ${found.back.length}`);
        assert(found.back.includes(0) && found.back.includes(399), 'the first and the last rows are back');
        const { report } = found;
        assertEqual(Object.keys(report), ['damagedFile', 'recoveredKeys', 'complete', 'at']);
        assertEqual(report.damagedFile, join(dataDir(home), kept[0]));
        assertEqual(report.complete, false);
        assert(report.recoveredKeys >= found.back.length, `recoveredKeys ${report.recoveredKeys}`);
        assert(Math.abs(Date.parse(report.at) - Date.now()) < 10 * 60 * 1000, `at ${report.at}`);
      });
    },
  ],
  [
    'a second copy on the same data directory says so and exits without touching the store',
    async () => {
      const home = newHome();
      await withProgram(home, async (page) => {
        await page.evaluate("localStorage.setItem('first', 'copy')");
        let failure = null;
        try {
          const second = await startProgram({ display: display.display, dataHome: home });
          await second.stop();
        } catch (error) {
          failure = String(error.message);
        }
        assert(failure && /exited early \(1\)/.test(failure), `the second copy ran: ${failure}`);
        assert(/another copy of Quillstead is running/.test(failure), failure);
        assertEqual(await page.evaluate("localStorage.getItem('first')"), 'copy');
      });
    },
  ],
]));

display.stop();
homes.removeAll();
