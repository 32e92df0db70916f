// The writer's words for why a save failed. The raw message is shown once,
// under "Technical details" of the lasting notice; toasts carry these words.
const CAUSES: [RegExp, string][] = [
  [/nor copied aside/i, 'crashRecovery.saveProblem.notKept'],
  [/quota|no space|disk (is )?full|database or disk is full|SQLITE_FULL|ENOSPC/i, 'crashRecovery.saveProblem.storageFull'],
];

/** The text key that explains `message` (a flush's or a writer's error) to the writer. */
export function saveProblemKey(message: string | null | undefined): string {
  for (const [pattern, key] of CAUSES) if (message && pattern.test(message)) return key;
  return 'crashRecovery.saveProblem.notWritten';
}
