// Restoring a checked archive: the safety copy first (written and read back),
// then the new keys staged in one write, every window's writes held, and the
// staged keys applied in slices so the progress moves. The caller reloads the
// window afterwards; other windows reload on the signal the apply leaves.
import logger from '../../platform/logger';
import { holdWritesUntilReload } from '../functions/restoreHold';
import { markRestoreStarted } from '../persistence/restoreGate';
import { applyStagedRestoreInSteps, stageRestore } from '../persistence/stagedRestore';
import type { BackupData } from './archive';
import { planRestore } from './restorePlan';
import { writeSafetyCopy } from './safetyCopy';

export class SafetyCopyError extends Error {
  constructor(readonly cause: unknown) {
    super('Could not save a pre-restore backup. Restore aborted — your current data is unchanged.');
    this.name = 'SafetyCopyError';
  }
}

export interface RestoreOptions {
  /** The archive of the library as it is now; reports its own progress, 0 to 1. */
  buildSafetyArchive: (onProgress: (fraction: number) => void) => Promise<{ bytes: Uint8Array; filename: string }>;
  onProgress?: (fraction: number) => void;
  storage?: Storage;
  now?: Date;
}

/** Where each step of a restore ends on the progress bar. */
export const RESTORE_PHASES = { safetyArchive: 0.3, safetyCopy: 0.4, staged: 0.45, applied: 1 } as const;

/** Answers where the safety copy is. Nothing has changed when it throws before the apply. */
export async function restoreBackup(data: BackupData, options: RestoreOptions): Promise<string> {
  const storage = options.storage ?? localStorage;
  const now = options.now ?? new Date();
  const report = (from: number, to: number) => (fraction: number) => options.onProgress?.(from + Math.min(1, Math.max(0, fraction)) * (to - from));
  let safetyCopy: string;
  try {
    const archive = await options.buildSafetyArchive(report(0, RESTORE_PHASES.safetyArchive));
    safetyCopy = await writeSafetyCopy(archive.filename, archive.bytes);
    options.onProgress?.(RESTORE_PHASES.safetyCopy);
  } catch (error) {
    logger.error('pre-restore backup failed; aborting restore to preserve current state', 'settings', { error });
    throw new SafetyCopyError(error);
  }
  const count = (list: unknown) => (Array.isArray(list) ? list.length : 0);
  logger.info(`🔁 Restore: ${count(data.projects)} projects, ${count(data.scenes)} scenes, ${count(data.codexEntries)} codex entries`, 'settings');
  const id = `restore-${now.toISOString()}`;
  const plan = planRestore(data, storage, id, now.toISOString());
  // From here every window holds the writes it makes outside the engine.
  const unmark = markRestoreStarted(storage, id);
  try {
    stageRestore(storage, plan);
  } catch (error) {
    unmark();
    throw error;
  }
  holdWritesUntilReload();
  options.onProgress?.(RESTORE_PHASES.staged);
  await applyStagedRestoreInSteps(storage, report(RESTORE_PHASES.staged, RESTORE_PHASES.applied));
  return safetyCopy;
}
