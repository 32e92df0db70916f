// What the backup and diagnostics blocks do, apart from how they look:
// making the archive (sealed when the writer asks), reading one back into a
// preview, restoring it, and the redacted logs and diagnostics files.
import { isEnvelope, openEnvelope, sealEnvelope } from '../../../account/crypto/envelope';
import {
  buildArchive,
  collectBackupLists,
  collectPreferences,
  readArchive,
  restoreBackup,
  sealedFileName,
  type RestorePreview,
} from '../../../data/backup';
import { dbGetAiSettings } from '../../../data/functions';
import { DATA_SCHEMA_VERSION } from '../../../data/native';
import logger from '../../../platform/logger';
import { isDesktop } from '../../../platform/native';
import { redactValue } from '../../../platform/redact';
import { saveBytesFile, type SaveOutcome } from '../../../platform/saveBytesFile';
import { saveTextWithDialog } from '../../../platform/saveFile';
import { app } from '../../../platform/services';
import { loadAppSettings } from '../../../shell/settings';
import { useAppStore } from '../../../shell/store';
import packageInfo from '../../../package.json';

/** The program's own build version: the native program's, else this front end's. */
export async function programVersion(): Promise<string> {
  if (isDesktop()) {
    try {
      return await app.getVersion();
    } catch {
      // The front end's version is the same build's.
    }
  }
  return packageInfo.version;
}

/** The logger's entries for a file: redacted again, as the redaction rules may have grown since they were kept. */
export function exportedLogs(): unknown[] {
  return redactValue(logger.getLogs()) as unknown[];
}

export async function makeArchive(now = new Date()): Promise<{ bytes: Uint8Array; filename: string }> {
  const [lists, appSettings, aiSettings, appVersion] = await Promise.all([
    collectBackupLists(localStorage),
    loadAppSettings(),
    dbGetAiSettings(),
    programVersion(),
  ]);
  return buildArchive({
    lists,
    appVersion,
    platform: navigator.userAgent,
    now,
    appSettings,
    // The keys stay in the secure store: no archive carries them.
    aiSettings: { ...aiSettings, apiKey: '', apiKeys: {} },
    preferences: collectPreferences(localStorage),
    logs: exportedLogs(),
  });
}

const ZIP = { name: 'zip', extensions: ['zip'], mime: 'application/zip' };
const SEALED = { name: 'qsbak', extensions: ['qsbak', 'bin'], mime: 'application/octet-stream' };

/** Saves the archive, sealed when a password is given; says whether anything was written. */
export async function saveBackup(archive: { bytes: Uint8Array; filename: string }, password?: string): Promise<SaveOutcome> {
  if (!password) return saveBytesFile(archive.filename, archive.bytes, ZIP);
  const sealed = await sealEnvelope(password, archive.bytes);
  return saveBytesFile(sealedFileName(archive.filename), sealed, SEALED);
}

export { isEnvelope };

export async function previewBackup(bytes: Uint8Array, password?: string): Promise<RestorePreview> {
  return readArchive(password ? await openEnvelope(password, bytes) : bytes);
}

export async function applyBackup(preview: RestorePreview, onProgress: (fraction: number) => void): Promise<void> {
  await restoreBackup(preview.data, { buildSafetyArchive: () => makeArchive(), onProgress });
}

const fileTime = (now: Date) => now.toISOString().replace(/\.\d+Z$/, '').replace(/:/g, '-');
const JSON_FILE = { name: 'JSON', extensions: ['json'], mime: 'application/json' };

export async function exportLogs(now = new Date()): Promise<void> {
  await saveTextWithDialog(JSON.stringify(exportedLogs(), null, 2), `quillstead_logs_${fileTime(now)}.json`, JSON_FILE.extensions, { mimeType: JSON_FILE.mime });
}

export function storageKeyCount(): number {
  return Object.keys(localStorage).filter((key) => key.startsWith('quillstead')).length;
}

export async function diagnosticsText(locale: string, now = new Date()): Promise<string> {
  const ui = useAppStore.getState().ui;
  const environment = {
    appVersion: await programVersion(),
    schemaVersion: DATA_SCHEMA_VERSION,
    platform: navigator.userAgent,
    locale,
    themeId: ui.themeId,
    saveStatus: ui.saveStatus,
    lastSaved: ui.lastSaved,
    bootstrapTimings: ui.bootstrapTimings,
    storageKeys: Object.keys(localStorage).filter((key) => key.startsWith('quillstead')),
    timestamp: now.toISOString(),
  };
  return JSON.stringify(redactValue({ environment, logs: logger.getLogs() }), null, 2);
}

export async function exportDiagnostics(locale: string, now = new Date()): Promise<void> {
  await saveTextWithDialog(await diagnosticsText(locale, now), `quillstead_diagnostics_${now.toISOString().slice(0, 10)}.json`, JSON_FILE.extensions, { mimeType: JSON_FILE.mime });
}
