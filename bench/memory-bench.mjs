// Memory with the 200,000-word bench manuscript open in the desktop
// program's editor: the PSS of all the program's processes (UI, web and
// network processes) beside a bare WebKitGTK page measured in the same run,
// and how much it grows while 5,000 characters are typed with real key
// events into the 10,000-word scene, beside the growth of the bare page
// holding the scene's text when the same keys are typed into it. Garbage is
// collected (the inspector's Heap.gc) before each reading.
//   node --experimental-websocket bench/memory-bench.mjs [--chars=N] [--delay=MS]
// QS_BENCH_HEAP=1 also prints the script heap by class at both readings.
import { freshDataHome, inDesktopSession, removeDir, sleep, startDisplay } from '../tests/desktop/harness.mjs';
import { heapByClass } from './heapClasses.mjs';
import { benchKeys, benchProfile, groupPss, openBarePage, openBigScene, step, typeText } from './desktopEditor.mjs';

await inDesktopSession();

const arg = (name, fallback) => {
  const found = process.argv.find((a) => a.startsWith(`--${name}=`));
  return found ? found.slice(name.length + 3) : fallback;
};
const CHARS = Number(arg('chars', 5000));
const DELAY = Number(arg('delay', 12));
const TARGET_RATIO = 1.6;
const TARGET_GROWTH_MB = 20;

/** PSS once the page is quiet: collected, then read after a moment. */
async function settledPss(opened) {
  await opened.page.send('Heap.enable').catch(() => null);
  await opened.page.send('Heap.gc').catch(() => null);
  await sleep(2000);
  return groupPss(opened.pid);
}

const fmtParts = (parts) =>
  Object.entries(parts)
    .sort((a, b) => b[1] - a[1])
    .map(([name, mb]) => `${name} ${mb.toFixed(0)}`)
    .join(', ');

const display = await startDisplay();
const homes = [];
try {
  const profile = await benchProfile(display.display);
  homes.push(profile.dataHome);

  const bareHome = freshDataHome();
  homes.push(bareHome);
  const bare = await openBarePage(display.display, bareHome, false);
  await sleep(2000);
  const floor = await settledPss(bare);
  await bare.stop();

  const textHome = freshDataHome();
  homes.push(textHome);
  const bareText = await openBarePage(display.display, textHome, true);
  let floorText;
  let floorTyped;
  try {
    await sleep(2000);
    floorText = await settledPss(bareText);
    // The engine's own growth for the same keys: its editing, layout and caches.
    await typeText(benchKeys(CHARS), DELAY, display.display);
    await sleep(7000);
    floorTyped = await settledPss(bareText);
  } finally {
    await bareText.stop();
  }

  step('bare pages read');
  const program = await openBigScene(display.display, profile.dataHome);
  let open;
  let typed;
  try {
    await sleep(3000);
    open = await settledPss(program);
    step('open read');
    if (process.env.QS_BENCH_HEAP) console.log('script heap with the project open:', JSON.stringify(await heapByClass(program.page), null, 1));
    step('typing');
    await typeText(benchKeys(CHARS), DELAY, display.display);
    step('typed');
    // The autosave of what was typed, then quiet.
    await sleep(7000);
    typed = await settledPss(program);
    if (process.env.QS_BENCH_HEAP) console.log('script heap after typing:', JSON.stringify(await heapByClass(program.page), null, 1));
  } finally {
    await program.stop();
  }

  console.log(`memory bench (PSS of every process, MB; ${CHARS} characters typed, ${DELAY} ms apart)`);
  console.log(`  bare WebKitGTK page: ${floor.total.toFixed(0)} (${fmtParts(floor.parts)})`);
  console.log(`  bare page holding the scene's text in a contenteditable: ${floorText.total.toFixed(0)}`);
  console.log(`  program, ${profile.words.toLocaleString('en')}-word project open in the editor: ${open.total.toFixed(0)} (${fmtParts(open.parts)})`);
  console.log(`  after typing: ${typed.total.toFixed(0)} (${fmtParts(typed.parts)})`);
  console.log(`ratio: ${(open.total / floor.total).toFixed(2)}x the bare page (target: within ${TARGET_RATIO}x); ${(open.total / floorText.total).toFixed(2)}x the bare page with the text`);
  const growth = typed.total - open.total;
  const floorGrowth = floorTyped.total - floorText.total;
  console.log(`growth while typing: ${growth.toFixed(1)} MB (target: under ${TARGET_GROWTH_MB} MB); the bare page holding the text grew ${floorGrowth.toFixed(1)} MB typing the same keys (${(growth / Math.max(floorGrowth, 0.1)).toFixed(2)}x)`);
} finally {
  display.stop();
  for (const home of homes) removeDir(home);
}
