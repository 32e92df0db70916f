// With CRDT sync off, the editor's plain save path stores a scene while the
// writer keeps typing: the real program types a word every 150–400 ms, is
// killed with SIGKILL at a random moment 2–12 s in, and after a restart every
// word typed more than 6 s before the kill must be in the scene.
//   node --experimental-websocket tests/desktop/autosave-kill.test.mjs
import { connectPage, freshDataHome, inDesktopSession, removeDir, runTests, sleep, startDisplay, startProgram } from './harness.mjs';
import { editorText, openEditor, openScene, skipWizard, typeWord, wordsIn } from './editorDriver.mjs';

await inDesktopSession();

const MAIN = 'app://quillstead/index.html';
const ROUNDS = Number(process.env.QS_ROUNDS ?? 5);
const OLD_ENOUGH_MS = 6000;
const display = await startDisplay();
const home = freshDataHome();
const between = (low, high) => low + Math.random() * (high - low);

async function open() {
  const program = await startProgram({ display: display.display, dataHome: home });
  const page = await connectPage(program.port, MAIN);
  return { program, page };
}

async function kill({ program, page }) {
  program.child.kill('SIGKILL');
  page.close();
  await program.exit;
}

try {
  await runTests([
    [
      `typing steadily with CRDT sync off and killed at random: every word older than 6 s survives (${ROUNDS} rounds)`,
      async () => {
        // A first start makes the profile; the switch is read when a window starts.
        const first = await open();
        await skipWizard(first.page);
        await first.page.evaluate("(localStorage.setItem('qs_crdt_sync', '0'), true)");
        await first.program.stop();
        first.page.close();

        let expected = [];
        let lost = 0;
        let typedTotal = 0;
        for (let round = 0; round <= ROUNDS; round += 1) {
          const run = await open();
          await openEditor(run.page);
          const { sceneId } = await openScene(run.page, 1);
          const present = wordsIn(await editorText(run.page));
          const missing = expected.filter((word) => !present.has(word));
          lost += missing.length;
          if (missing.length) console.log(`  round ${round}: lost ${missing.length} word(s): ${missing.slice(0, 8).join(' ')}`);
          if (round === ROUNDS) {
            await kill(run);
            break;
          }

          const started = Date.now();
          const killAt = started + between(2000, 12000);
          const typed = [];
          while (Date.now() < killAt) {
            const word = `r${round}w${typed.length}`;
            await typeWord(run.page, word);
            typed.push({ word, at: Date.now() });
            // The writer's rhythm: a word every 150–400 ms.
            await sleep(between(150, 400));
          }
          const killedAt = Date.now();
          await kill(run);
          typedTotal += typed.length;
          expected = typed.filter((t) => killedAt - t.at > OLD_ENOUGH_MS).map((t) => t.word);
          console.log(`  round ${round}: ${typed.length} words in ${((killedAt - started) / 1000).toFixed(1)} s, ${expected.length} older than 6 s (scene ${sceneId})`);
        }
        console.log(`lost words typed more than 6 s before the kill: ${lost} (of ${typedTotal} typed, ${ROUNDS} rounds)`);
        if (lost !== 0) throw new Error(`${lost} word(s) typed more than 6 s before a kill were lost`);
      },
    ],
  ]);
} finally {
  display.stop();
  removeDir(home);
}
