// The cost of the program's own local storage in the real program, beside the
// engine's built-in storage in the same run. Our pages' localStorage is ours;
// the engine's in-memory Storage is measured through sessionStorage, which is
// the same engine implementation (its localStorage adds a background write).
// Targets: getItem within 2x of the built-in; setItem of a 2 MB value under 20 ms.
//   node --experimental-websocket bench/local-storage-bench.mjs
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
  page.close();
} finally {
  await program.stop();
  display.stop();
  removeDir(home);
}
