// Every tenth successful flush of the main window writes a copy of all
// `quillstead:` keys to backups/ in the application data directory; the
// newest five files are kept.
import logger from '../../platform/logger';
import { isDesktop, windowLabel } from '../../platform/native';
import { fs as shellFs } from '../../platform/services';

export const AUTO_BACKUP_EVERY = 10;
export const AUTO_BACKUP_KEEP = 5;
export const AUTO_BACKUP_FOLDER = 'backups';
export const AUTO_BACKUP_SIZE_WARNING_MB = 500;
const MB = 1024 * 1024;

export interface BackupFileService {
  mkdir(path: string): Promise<unknown>;
  writeTextFile(path: string, contents: string): Promise<unknown>;
  readDir(path: string): Promise<{ name: string; isFile: boolean }[]>;
  stat(path: string): Promise<{ size: number }>;
  remove(path: string): Promise<unknown>;
}

export interface AutoBackupEnvironment {
  /** Whether this window may write backups (the desktop program's main window). */
  canWrite: () => 'yes' | 'no-shell' | 'detached';
  fs: BackupFileService;
  storage: () => Storage;
}

export function defaultBackupEnvironment(): AutoBackupEnvironment {
  return {
    canWrite: () => (!isDesktop() ? 'no-shell' : windowLabel() === 'main' ? 'yes' : 'detached'),
    fs: shellFs,
    storage: () => localStorage,
  };
}

/** quillstead-2025-03-01T10-15-30Z.json */
export function backupFileName(now: Date): string {
  const iso = now.toISOString().replace(/\.\d+Z$/, 'Z');
  return `quillstead-${iso.replace(/:/g, '-')}.json`;
}

export function isBackupFileName(name: string): boolean {
  return name.startsWith('quillstead-') && name.endsWith('.json');
}

/** Newest first; everything after the first `keep` names goes. */
export function planBackupPrune(names: string[], keep = AUTO_BACKUP_KEEP): { keep: string[]; remove: string[] } {
  const sorted = names.filter(isBackupFileName).sort((a, b) => b.localeCompare(a));
  return { keep: sorted.slice(0, keep), remove: sorted.slice(keep) };
}

export function buildBackupContent(storage: Storage, now: Date): Record<string, unknown> {
  const content: Record<string, unknown> = { exportedAt: now.toISOString(), source: 'auto-backup' };
  for (let i = 0; i < storage.length; i += 1) {
    const key = storage.key(i);
    if (!key || !key.startsWith('quillstead:')) continue;
    const raw = storage.getItem(key);
    if (!raw) {
      content[key] = null;
      continue;
    }
    try {
      content[key] = JSON.parse(raw);
    } catch {
      content[key] = raw;
    }
  }
  return content;
}

export class AutoBackup {
  private flushCount = 0;
  private warnedNoShell = false;

  constructor(private readonly env: AutoBackupEnvironment = defaultBackupEnvironment()) {}

  /** Counts one successful flush; returns the running backup when this one writes. */
  countFlush(): Promise<void> | null {
    this.flushCount += 1;
    if (this.flushCount % AUTO_BACKUP_EVERY !== 0) return null;
    const where = this.env.canWrite();
    if (where === 'no-shell') {
      if (!this.warnedNoShell) {
        this.warnedNoShell = true;
        logger.warn(
          'automatic backups are disabled outside the desktop shell; manual export still works',
          'auto-backup',
        );
      }
      return null;
    }
    // Detached windows may touch app-settings.json only; the main window backs up for all.
    if (where === 'detached') return null;
    return this.write().then(
      () => undefined,
      (error) => {
        logger.error('auto-backup failed', 'auto-backup', { error });
      },
    );
  }

  async write(now = new Date()): Promise<string> {
    const { fs } = this.env;
    try {
      await fs.mkdir(AUTO_BACKUP_FOLDER);
    } catch {
      // It usually exists already; the write below reports a real problem.
    }
    const name = backupFileName(now);
    const content = buildBackupContent(this.env.storage(), now);
    await fs.writeTextFile(`${AUTO_BACKUP_FOLDER}/${name}`, JSON.stringify(content, null, 2));
    logger.info(`auto-backup written: ${name}`, 'auto-backup');
    await this.prune();
    return name;
  }

  async prune(): Promise<void> {
    const { fs } = this.env;
    let names: string[];
    try {
      names = (await fs.readDir(AUTO_BACKUP_FOLDER)).filter((e) => e.isFile).map((e) => e.name);
    } catch {
      return;
    }
    const plan = planBackupPrune(names);
    await this.checkSize([...plan.keep, ...plan.remove]);
    for (const name of plan.remove) {
      try {
        await fs.remove(`${AUTO_BACKUP_FOLDER}/${name}`);
        logger.info(`auto-backup pruned: ${name}`, 'auto-backup');
      } catch (error) {
        logger.warn(`auto-backup prune failed: ${name}`, 'auto-backup', { error });
      }
    }
  }

  private async checkSize(names: string[]): Promise<void> {
    try {
      let bytes = 0;
      for (const name of names) {
        try {
          bytes += (await this.env.fs.stat(`${AUTO_BACKUP_FOLDER}/${name}`)).size || 0;
        } catch {
          // Unknown sizes count as zero.
        }
      }
      const mb = bytes / MB;
      if (mb > AUTO_BACKUP_SIZE_WARNING_MB) {
        logger.warn(
          `auto-backup folder exceeds ${AUTO_BACKUP_SIZE_WARNING_MB} MB (${Math.round(mb)} MB)`,
          'auto-backup',
        );
      }
    } catch {
      // The size check is advisory.
    }
  }
}
