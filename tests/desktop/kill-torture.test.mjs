// Torture run: two windows of the real program type into different scenes
// while the program is killed with SIGKILL at a random moment, round after
// round. After each restart every word that a save had answered for (the
// window's status showed "Saved" after it was typed) must be in that scene's
// stored text, recounted from storage; the editor's text after the load must
// hold them too. Prints the lost words (target 0) and the rounds.
//   node --experimental-websocket tests/desktop/kill-torture.test.mjs   (QS_ROUNDS=20 by default)
import { assert, connectPage, freshDataHome, inDesktopSession, removeDir, runTests, sleep, startDisplay, startProgram, waitFor } from './harness.mjs';
import { openEditor, openScene, openSecondWindow, skipWizard, storedRecordText, typeWord, watchSaves, wordsIn } from './editorDriver.mjs';
import { stallReport } from './stallReport.mjs';

await inDesktopSession();

const MAIN = 'app://quillstead/index.html';
const ROUNDS = Number(process.env.QS_ROUNDS ?? 20);
const display = await startDisplay();
const home = freshDataHome();
const between = (low, high) => low + Math.random() * (high - low);

/** The program of the round under way and its step: what it was doing is printed when a round fails. */
let current = null;
let step = '';

/** Starts the program with two windows on the editor, each on its own scene. */
async function openBoth(fresh) {
  step = 'starting the program';
  // A start that fails says why in its own error; the last round's program is gone.
  current = null;
  const program = await startProgram({ display: display.display, dataHome: home });
  current = program;
  step = 'opening the main window on the editor';
  const main = await connectPage(program.port, MAIN);
  if (fresh) await skipWizard(main);
  await openEditor(main);
  step = 'opening the second window';
  const second = await openSecondWindow(main, program);
  step = 'opening a scene in each window';
  const windows = [
    { name: 'main', page: main, ...(await openScene(main, 1)) },
    { name: 'second', page: second, ...(await openScene(second, 2)) },
  ];
  return { program, windows };
}

async function killAll({ program, windows }) {
  program.child.kill('SIGKILL');
  for (const w of windows) w.page.close();
  await program.exit;
}

/** Types into one window until `until`; answers the words typed and how many a save answered for. */
async function typeUntil(w, round, until) {
  const typed = [];
  let answered = 0;
  while (Date.now() < until) {
    const word = `${w.name[0]}${round}x${typed.length}`;
    answered = await typeWord(w.page, word).catch(() => answered);
    typed.push(word);
    // The writer's rhythm: a word every 150–400 ms.
    await sleep(between(150, 400));
  }
  // The last answer may have come after the last word went out.
  answered = await w.page.evaluate('window.__answered').catch(() => answered);
  return { typed, answered };
}

/** Prints what the round's program was doing, then fails as before. */
const reportStall = (round) => async (error) => {
  console.log(`  round ${round} failed while ${step}: ${error.message}`);
  if (current) console.log(await stallReport(current));
  throw error;
};

try {
  await runTests([
    [
      `two windows typing into different scenes, killed at random: no answered word is lost (${ROUNDS} rounds)`,
      async () => {
        let expected = { main: [], second: [] };
        let lost = 0;
        let answeredTotal = 0;
        let typedTotal = 0;
        // Answers false once the last round's check is done.
        const playRound = async (round) => {
          const run = await openBoth(round === 0);
          step = 'reading back the stored and shown text';
          for (const w of run.windows) {
            const stored = wordsIn(await storedRecordText(w.page, w.sceneId));
            const shown = wordsIn(await waitFor(w.page, `document.querySelector('#editor .novel-editor .ProseMirror')?.innerText || ' '`, 'the scene text'));
            const missing = expected[w.name].filter((word) => !stored.has(word) || !shown.has(word));
            lost += missing.length;
            if (missing.length) console.log(`  round ${round}, ${w.name}: lost ${missing.length} answered word(s): ${missing.slice(0, 8).join(' ')}`);
          }
          if (round === ROUNDS) {
            await killAll(run);
            return false;
          }
          step = 'typing';
          for (const w of run.windows) await watchSaves(w.page);
          const killAt = Date.now() + between(2000, 12000);
          const results = await Promise.all(run.windows.map((w) => typeUntil(w, round, killAt)));
          await killAll(run);
          expected = {};
          run.windows.forEach((w, i) => {
            expected[w.name] = results[i].typed.slice(0, results[i].answered);
            answeredTotal += results[i].answered;
            typedTotal += results[i].typed.length;
          });
          console.log(`  round ${round}: typed ${results.map((r) => r.typed.length).join(' + ')}, answered ${results.map((r) => r.answered).join(' + ')}`);
          return true;
        };
        for (let round = 0; await playRound(round).catch(reportStall(round)); round += 1);
        console.log(`lost words: ${lost} (of ${answeredTotal} answered, ${typedTotal} typed), rounds: ${ROUNDS}`);
        assert(answeredTotal > 0, 'no save was ever answered: the run checked nothing');
        if (lost !== 0) throw new Error(`${lost} answered word(s) lost`);
      },
    ],
  ]);
} finally {
  display.stop();
  removeDir(home);
}
