// Restoring a checked archive: the safety copy first (written and read back),
// then the new keys staged in one write, this window's writes held, and the
// staged keys applied. The caller reloads the window afterwards; other
// windows reload on the signal the apply leaves.
import logger from '../../platform/logger';
import { holdWritesUntilReload } from '../functions/restoreHold';
import { applyStagedRestore, stageRestore } from '../persistence/stagedRestore';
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
  /** The archive of the library as it is now. */
  buildSafetyArchive: () => Promise<{ bytes: Uint8Array; filename: string }>;
  onProgress?: (fraction: number) => void;
  storage?: Storage;
  now?: Date;
}

/** Answers where the safety copy is. Nothing has changed when it throws before the apply. */
export async function restoreBackup(data: BackupData, options: RestoreOptions): Promise<string> {
  const storage = options.storage ?? localStorage;
  const now = options.now ?? new Date();
  let safetyCopy: string;
  try {
    const archive = await options.buildSafetyArchive();
    safetyCopy = await writeSafetyCopy(archive.filename, archive.bytes);
  } catch (error) {
    logger.error('pre-restore backup failed; aborting restore to preserve current state', 'settings', { error });
    throw new SafetyCopyError(error);
  }
  const count = (list: unknown) => (Array.isArray(list) ? list.length : 0);
  logger.info(`🔁 Restore: ${count(data.projects)} projects, ${count(data.scenes)} scenes, ${count(data.codexEntries)} codex entries`, 'settings');
  const plan = planRestore(data, storage, `restore-${now.toISOString()}`, now.toISOString());
  options.onProgress?.(0.1);
  stageRestore(storage, plan);
  holdWritesUntilReload();
  applyStagedRestore(storage, (fraction) => options.onProgress?.(0.1 + fraction * 0.9));
  return safetyCopy;
}
