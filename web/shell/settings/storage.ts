// Reading and writing app-settings.json and its local-storage mirror.
import { isDesktop } from '../../platform/native';
import { fs } from '../../platform/services';
import logger from '../../platform/logger';
import type { AppSettings } from './defaults';
import { normalizeAppSettings } from './normalize';
import { normalizeThemeId } from './themeId';

export const APP_SETTINGS_FILE = 'app-settings.json';
export const APP_SETTINGS_MIRROR_KEY = 'quillstead:app-settings';
/**
 * Set while the file holds an older save than the mirror (its last write
 * failed); loading then trusts the mirror instead of undoing that save.
 */
export const APP_SETTINGS_FILE_STALE_KEY = 'quillstead:app-settings:file-stale';
export const COPY_KEYS = {
  locale: 'quillstead:locale',
  theme: 'quillstead:theme',
  canvasEdgeType: 'quillstead:canvasEdgeType',
} as const;

export type SaveStatusText = 'saving' | 'saved' | 'error';
export type SaveStatusCallback = (status: SaveStatusText) => void;

/** The file's path for the file service, or null outside the desktop program. */
function settingsFilePath(): string | null {
  return isDesktop() ? APP_SETTINGS_FILE : null;
}

function parseJson(text: string | null | undefined): unknown {
  if (!text) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

function readLocal(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function writeLocal(key: string, value: string): boolean {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

function removeLocal(key: string): void {
  try {
    localStorage.removeItem(key);
  } catch {
    // A mirror that cannot be cleaned only makes the next load prefer it.
  }
}

async function readFileSettings(filePath: string): Promise<unknown> {
  try {
    return parseJson(await fs.readTextFile(filePath));
  } catch {
    return undefined;
  }
}

export async function loadAppSettings(): Promise<AppSettings> {
  try {
    const mirror = parseJson(readLocal(APP_SETTINGS_MIRROR_KEY));
    const filePath = settingsFilePath();
    if (filePath) {
      const fileIsStale = readLocal(APP_SETTINGS_FILE_STALE_KEY) !== null;
      if (fileIsStale && mirror !== undefined) return normalizeAppSettings(mirror);
      const fromFile = await readFileSettings(filePath);
      if (fromFile !== undefined) return normalizeAppSettings(fromFile);
    }
    return normalizeAppSettings(mirror);
  } catch {
    return normalizeAppSettings(undefined);
  }
}

export function serializeAppSettings(settings: AppSettings): string {
  return JSON.stringify(settings, null, 2);
}

// Saves read, merge and write; two of them interleaving would drop one's keys.
// Every window of the program shares the origin, so a Web Lock serialises them
// across windows too; without one, saves of this window still queue in turn.
let localChain: Promise<unknown> = Promise.resolve();

function exclusively<T>(work: () => Promise<T>): Promise<T> {
  const locks = typeof navigator !== 'undefined' ? (navigator as Navigator & { locks?: LockManager }).locks : undefined;
  if (locks?.request) return locks.request('quillstead:app-settings', work) as Promise<T>;
  const run = localChain.then(work, work);
  localChain = run.catch(() => undefined);
  return run;
}

export type SettingsChange = Partial<AppSettings> | ((current: AppSettings) => Partial<AppSettings>);

/**
 * A function computes its patch from the settings as stored at the moment of
 * the write, inside the lock: what another window saved meanwhile is kept.
 */
export async function saveAppSettings(change: SettingsChange, onStatus?: SaveStatusCallback): Promise<AppSettings> {
  onStatus?.('saving');
  try {
    const saved = await exclusively(() => writeMerged(change));
    onStatus?.('saved');
    return saved;
  } catch (error) {
    onStatus?.('error');
    throw error;
  }
}

async function writeMerged(change: SettingsChange): Promise<AppSettings> {
  const current = await loadAppSettings();
  const patch = typeof change === 'function' ? change(current) : change;
  const next = normalizeAppSettings({ ...current, ...patch });
  const text = serializeAppSettings(next);

  const filePath = settingsFilePath();
  let fileWritten = false;
  let fileError: unknown;
  if (filePath) {
    try {
      await fs.writeTextFile(filePath, text);
      fileWritten = true;
    } catch (error) {
      fileError = error;
    }
  }
  const mirrorWritten = writeLocal(APP_SETTINGS_MIRROR_KEY, text);

  if (filePath && !fileWritten) {
    if (mirrorWritten) writeLocal(APP_SETTINGS_FILE_STALE_KEY, new Date().toISOString());
    logger.warn('app-settings.json write failed', 'settings', { error: fileError });
  } else if (fileWritten) {
    removeLocal(APP_SETTINGS_FILE_STALE_KEY);
  }
  // Reporting "saved" with no copy written anywhere would lose the change silently.
  if (!fileWritten && !mirrorWritten) {
    throw new Error('settings could not be written to the file or the local mirror');
  }

  writeCopyKeys(patch, next);
  return next;
}

function writeCopyKeys(patch: Partial<AppSettings>, next: AppSettings): void {
  const copies: [string, string][] = [];
  if ('locale' in patch && typeof patch.locale === 'string') copies.push([COPY_KEYS.locale, patch.locale]);
  if ('theme' in patch) copies.push([COPY_KEYS.theme, normalizeThemeId(patch.theme ?? next.theme)]);
  if ('canvasEdgeType' in patch && typeof patch.canvasEdgeType === 'string') {
    copies.push([COPY_KEYS.canvasEdgeType, patch.canvasEdgeType]);
  }
  for (const [key, value] of copies) localStorage.setItem(key, value);
}
