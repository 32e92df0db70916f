// Every tenth successful flush of the main window writes a copy of all
// `quillstead:` keys to backups/ in the application data directory; the
// newest five files are kept. The copy is put together key by key with
// pauses between, so a large library never stalls typing; a copy that could
// not be written stays reported (a lasting notice) until one is written.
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

function storedValue(raw: string | null): unknown {
  if (!raw) return null;
  try {
    return JSON.parse(raw);
  } catch {
    return raw;
  }
}

/** How long the copy is built before it lets the page handle input again. */
export const AUTO_BACKUP_SLICE_MS = 8;

const pause = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/**
 * The file's text: `JSON.stringify(content, null, 2)` of {exportedAt, source,
 * every `quillstead:` key}, built one key at a time with pauses between.
 */
export async function buildBackupText(storage: Storage, now: Date, clock: () => number = () => performance.now()): Promise<string> {
  const member = (name: string, value: unknown) => `  ${JSON.stringify(name)}: ${JSON.stringify(value, null, 2).replace(/\n/g, '\n  ')}`;
  const parts = [member('exportedAt', now.toISOString()), member('source', 'auto-backup')];
  const keys: string[] = [];
  for (let i = 0; i < storage.length; i += 1) {
    const key = storage.key(i);
    if (key?.startsWith('quillstead:')) keys.push(key);
  }
  let sliceStart = clock();
  for (const key of keys) {
    if (clock() - sliceStart >= AUTO_BACKUP_SLICE_MS) {
      await pause();
      sliceStart = clock();
    }
    const raw = storage.getItem(key);
    // A key removed during a pause is simply not in this copy.
    if (raw === null) continue;
    parts.push(member(key, storedValue(raw)));
  }
  return `{\n${parts.join(',\n')}\n}`;
}

export interface AutoBackupProblem {
  message: string;
  at: string;
}

let problem: AutoBackupProblem | null = null;
const problemListeners = new Set<() => void>();

function setProblem(next: AutoBackupProblem | null): void {
  if (problem === next) return;
  problem = next;
  for (const listener of [...problemListeners]) listener();
}

/** The last automatic backup's failure, until one is written again (or the writer dismisses it). */
export function getAutoBackupProblem(): AutoBackupProblem | null {
  return problem;
}

export function subscribeAutoBackupProblem(listener: () => void): () => void {
  problemListeners.add(listener);
  return () => problemListeners.delete(listener);
}

export function dismissAutoBackupProblem(): void {
  setProblem(null);
}

export class AutoBackup {
  private flushCount = 0;
  private warnedNoShell = false;
  private running: Promise<void> | null = null;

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
    // One copy at a time: a slow disk must not pile copies up.
    if (this.running) return this.running;
    this.running = this.write().then(
      () => {
        setProblem(null);
      },
      (error) => {
        logger.error('auto-backup failed', 'auto-backup', { error });
        setProblem({ message: error instanceof Error ? error.message : String(error), at: new Date().toISOString() });
      },
    ).finally(() => {
      this.running = null;
    });
    return this.running;
  }

  async write(now = new Date()): Promise<string> {
    const { fs } = this.env;
    try {
      await fs.mkdir(AUTO_BACKUP_FOLDER);
    } catch {
      // It usually exists already; the write below reports a real problem.
    }
    const name = backupFileName(now);
    const text = await buildBackupText(this.env.storage(), now);
    await fs.writeTextFile(`${AUTO_BACKUP_FOLDER}/${name}`, text);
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
