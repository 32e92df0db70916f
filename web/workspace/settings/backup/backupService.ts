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
import { redactValue } from '../../../platform/redact';
import { saveBytesWithDialog, saveTextWithDialog, type SaveOutcome } from '../../../platform/saveFile';
import { APP_VERSION } from '../../../platform/version';
import { loadAppSettings } from '../../../shell/settings';
import { useAppStore } from '../../../shell/store';

/** The logger's entries for a file: redacted again, as the redaction rules may have grown since they were kept. */
export function exportedLogs(): unknown[] {
  return redactValue(logger.getLogs()) as unknown[];
}

export async function makeArchive(now = new Date(), onProgress?: (fraction: number) => void): Promise<{ bytes: Uint8Array; filename: string }> {
  const [lists, appSettings, aiSettings] = await Promise.all([collectBackupLists(localStorage), loadAppSettings(), dbGetAiSettings()]);
  return buildArchive({
    lists,
    appVersion: APP_VERSION,
    onProgress,
    platform: navigator.userAgent,
    now,
    appSettings,
    // The keys stay in the secure store: no archive carries them.
    aiSettings: { ...aiSettings, apiKey: '', apiKeys: {} },
    preferences: collectPreferences(localStorage),
    logs: exportedLogs(),
  });
}

const ZIP = { filterName: 'zip', extensions: ['zip'], mimeType: 'application/zip' };
const SEALED = { filterName: 'qsbak', extensions: ['qsbak', 'bin'], mimeType: 'application/octet-stream' };

/**
 * Saves the archive through the save dialog, sealed when a password is given;
 * says whether anything was written, and throws when the writing failed.
 */
export async function saveBackup(archive: { bytes: Uint8Array; filename: string }, password?: string): Promise<SaveOutcome> {
  if (!password) return saveBytesWithDialog(archive.bytes, archive.filename, ZIP);
  const sealed = await sealEnvelope(password, archive.bytes);
  return saveBytesWithDialog(sealed, sealedFileName(archive.filename), SEALED);
}

export { isEnvelope };

export async function previewBackup(bytes: Uint8Array, password?: string): Promise<RestorePreview> {
  return readArchive(password ? await openEnvelope(password, bytes) : bytes);
}

export async function applyBackup(preview: RestorePreview, onProgress: (fraction: number) => void): Promise<void> {
  await restoreBackup(preview.data, { buildSafetyArchive: (progress) => makeArchive(new Date(), progress), onProgress });
}

const fileTime = (now: Date) => now.toISOString().replace(/\.\d+Z$/, '').replace(/:/g, '-');
const JSON_FILE = { name: 'JSON', extensions: ['json'], mime: 'application/json' };

export function exportLogs(now = new Date()): Promise<SaveOutcome> {
  return saveTextWithDialog(JSON.stringify(exportedLogs(), null, 2), `quillstead_logs_${fileTime(now)}.json`, JSON_FILE.extensions, { mimeType: JSON_FILE.mime });
}

export function storageKeyCount(): number {
  return Object.keys(localStorage).filter((key) => key.startsWith('quillstead')).length;
}

export async function diagnosticsText(locale: string, now = new Date()): Promise<string> {
  const ui = useAppStore.getState().ui;
  const environment = {
    appVersion: APP_VERSION,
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

export async function exportDiagnostics(locale: string, now = new Date()): Promise<SaveOutcome> {
  return saveTextWithDialog(await diagnosticsText(locale, now), `quillstead_diagnostics_${now.toISOString().slice(0, 10)}.json`, JSON_FILE.extensions, { mimeType: JSON_FILE.mime });
}
