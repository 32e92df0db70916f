// A copy of this window's domains, taken before an operation that rewrites
// records in bulk. In the desktop program it is a file in backups/ (named so
// the automatic-backup pruning leaves it alone); in a browser tab, or when the
// file cannot be written, it is kept aside in local storage.
import logger from '../../platform/logger';
import { isDesktop } from '../../platform/native';
import { fs as shellFs } from '../../platform/services';
import { DATA_SCHEMA_VERSION } from '../native';
import { AUTO_BACKUP_FOLDER } from '../persistence';
import { keepAside } from '../persistence/quarantine';
import { dbSnapshotWorkDomains } from './allData';

export interface SafetyBackupResult {
  /** A file path under the data directory, or the local-storage key. */
  where: string;
}

export function safetyBackupFileName(reason: string, now: Date): string {
  return `${reason}-${now.toISOString().replace(/\.\d+Z$/, 'Z').replace(/:/g, '-')}.json`;
}

function snapshotText(reason: string, now: Date): string {
  return JSON.stringify({
    exportedAt: now.toISOString(),
    source: reason,
    schemaVersion: DATA_SCHEMA_VERSION,
    domains: dbSnapshotWorkDomains(),
  });
}

/** Throws when no copy could be kept anywhere. */
export async function takeSafetyBackup(reason: string, now = new Date()): Promise<SafetyBackupResult> {
  const text = snapshotText(reason, now);
  if (isDesktop()) {
    const path = `${AUTO_BACKUP_FOLDER}/${safetyBackupFileName(reason, now)}`;
    try {
      await shellFs.mkdir(AUTO_BACKUP_FOLDER).catch(() => undefined);
      await shellFs.writeTextFile(path, text);
      logger.info(`safety backup written: ${path}`, 'data');
      return { where: path };
    } catch (error) {
      logger.warn('safety backup file could not be written; keeping it in local storage', 'data', { error });
    }
  }
  const key = keepAside(reason, text);
  if (!key) throw new Error('no safety backup could be taken');
  return { where: key };
}
