// The cost of the program's own local storage in the real program, beside the
// engine's built-in storage in the same run. Our pages' localStorage is ours;
// the engine's in-memory Storage is measured through sessionStorage, which is
// the same engine implementation (its localStorage adds a background write).
// Targets: getItem within 2x of the built-in; setItem of a 2 MB value under 20 ms.
// Then the disk: after large rewrites and a clean close, the WAL (target <= 1 MB)
// and the store's size against the data it holds (target <= 1.5x). The write
// cost of the file layout before and now is qs_local_store_bench's.
//   node --experimental-websocket bench/local-storage-bench.mjs
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { connectPage, freshDataHome, inDesktopSession, removeDir, startDisplay, startProgram } from '../tests/desktop/harness.mjs';

await inDesktopSession();

const display = await startDisplay();
const home = freshDataHome();
const program = await startProgram({ display: display.display, dataHome: home });

const measure = (area) => `(() => {
  const store = ${area};
  const now = () => performance.now();
  const big = (n) => String.fromCharCode(97 + (n % 26)).repeat(2 * 1024 * 1024);
  const out = {};
  store.clear();
  let t = now();
  for (let i = 0; i < 10; i++) { store.setItem('bench:big', big(i)); }
  out.setBig2MB = (now() - t) / 10;
  t = now();
  for (let i = 0; i < 10; i++) store.getItem('bench:big').length;
  out.getBig2MB = (now() - t) / 10;
  store.removeItem('bench:big');
  t = now();
  for (let i = 0; i < 1000; i++) store.setItem('bench:small:' + i, 'value ' + i);
  out.set1000Small = now() - t;
  let sum = 0;
  t = now();
  for (let round = 0; round < 20; round++) for (let i = 0; i < 1000; i++) sum += store.getItem('bench:small:' + i).length;
  out.getSmallMicros = ((now() - t) / 20000) * 1000;
  t = now();
  for (let i = 0; i < 1000; i++) store.key(i);
  out.key1000 = now() - t;
  store.clear();
  return out;
})()`;

try {
  const page = await connectPage(program.port);
  const ours = await page.evaluate(measure('localStorage'));
  const builtIn = await page.evaluate(measure('sessionStorage'));
  const rows = Object.keys(ours).map((name) => ({
    measure: name,
    ours: Number(ours[name].toFixed(3)),
    builtIn: Number(builtIn[name].toFixed(3)),
    ratio: Number((ours[name] / builtIn[name]).toFixed(2)),
  }));
  console.table(rows);
  console.log('(setBig2MB, getBig2MB: ms per call; set1000Small, key1000: ms in all; getSmallMicros: µs per call)');
  const getRatio = ours.getSmallMicros / builtIn.getSmallMicros;
  console.log(`getItem ratio ${getRatio.toFixed(2)} (target <= 2): ${getRatio <= 2 ? 'met' : 'missed'}`);
  console.log(`setItem 2 MB ${ours.setBig2MB.toFixed(1)} ms (target < 20): ${ours.setBig2MB < 20 ? 'met' : 'missed'}`);

  // 50 MB written, then rewritten smaller and partly removed, as a writer's
  // long session does; the data is what the store holds for it at the end.
  const data = await page.evaluate(`(() => {
    const value = (i, size) => (i % 2 ? 'Глава ' : 'chapter ').repeat(Math.ceil(size / 6)).slice(0, size);
    for (let i = 0; i < 200; i++) localStorage.setItem('bench:disk:' + i, value(i, 262144));
    for (let i = 0; i < 200; i++) localStorage.setItem('bench:disk:' + i, value(i + 1, 65536));
    for (let i = 0; i < 200; i += 4) localStorage.removeItem('bench:disk:' + i);
    let bytes = 0;
    for (const key of Object.keys(localStorage)) {
      const stored = localStorage.getItem(key);
      bytes += key.length * 2 + (/^[\\x00-\\x7f]*$/.test(stored) ? stored.length : stored.length * 2);
    }
    return bytes;
  })()`);
  page.close();
  await program.stop();
  const file = join(home, 'com.quillstead.app', 'local-storage.db');
  const size = (path) => {
    try {
      return statSync(path).size;
    } catch {
      return 0;
    }
  };
  const wal = size(`${file}-wal`);
  const ratio = size(file) / data;
  console.log(`after a clean close: WAL ${(wal / 1024).toFixed(0)} KB (target <= 1024 KB): ${wal <= 1024 * 1024 ? 'met' : 'missed'}`);
  console.log(`store ${(size(file) / 1048576).toFixed(1)} MB for ${(data / 1048576).toFixed(1)} MB of data: ${ratio.toFixed(2)}x (target <= 1.5x): ${ratio <= 1.5 ? 'met' : 'missed'}`);
} finally {
  await program.stop();
  display.stop();
  removeDir(home);
}
