/**
 * Runs test cases one after another, printing "ok - name" or "not ok - name"
 * with the start of the stack, then the closing "N passed, N failed" line CI
 * reads; a failure sets the exit code. `run` runs one case.
 */
export async function reportEach(cases, run) {
  let passed = 0;
  let failed = 0;
  for (const testCase of cases) {
    try {
      await run(testCase);
      passed += 1;
      console.log(`ok - ${testCase.name}`);
    } catch (error) {
      failed += 1;
      console.log(`not ok - ${testCase.name}\n  ${String(error?.stack ?? error).split('\n').slice(0, 12).join('\n  ')}`);
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
  return failed;
}
