// The backup archive: a ZIP of JSON members written in a fixed order, and the
// reading of one back into a preview. Members are looked up by their fixed
// names only, never extracted to disk, and every record is checked before
// the preview exists.
import JSZip from 'jszip';
import { DATA_SCHEMA_VERSION } from '../native';
import { DATA_LISTS, listProblem, REQUIRED_LISTS, type DataListName } from './records';

export const MANIFEST = 'manifest.json';
export const DATA = 'data.json';
const SETTINGS = 'settings.json';
const PREFERENCES = 'local-preferences.json';
const LOGS = 'logs.json';
const CHECKSUMS = 'checksums.json';

/** Past these an archive is not one this program wrote for a writer's library. */
export const MAX_ARCHIVE_BYTES = 512 * 1024 * 1024;
const MAX_MEMBER_BYTES = 1024 * 1024 * 1024;

export type BackupData = { [K in DataListName]?: unknown } & {
  version: number;
  appVersion: string;
  schemaVersion: number;
  exportedAt: string;
};

export interface BackupManifest {
  appVersion: string;
  schemaVersion: number;
  createdAt: string;
  platform: string;
  projectCount: number;
  sceneCount: number;
  codexEntryCount: number;
  sessionCount: number;
  fingerprintSnapshotCount: number;
}

export interface ArchiveInput {
  /** The lists of `data.json`, as collected. */
  lists: { [K in DataListName]?: unknown };
  appVersion: string;
  platform: string;
  now: Date;
  appSettings: unknown;
  /** Without keys: an archive never carries them. */
  aiSettings: unknown;
  preferences: Record<string, string>;
  /** Already redacted. */
  logs: unknown[];
  /** How far the compression is, 0 to 1. */
  onProgress?: (fraction: number) => void;
}

export type Compatibility = 'compatible' | 'newer-schema' | 'older-schema';

export interface RestorePreview {
  manifest: BackupManifest;
  data: BackupData;
  compatibility: Compatibility;
  warnings: string[];
}

export type RestoreErrorKind = 'invalid-archive' | 'missing-manifest' | 'missing-data' | 'invalid-manifest' | 'invalid-data';

export class RestoreValidationError extends Error {
  readonly error: { kind: RestoreErrorKind; message: string };
  constructor(kind: RestoreErrorKind, message: string) {
    super(message);
    this.name = 'RestoreValidationError';
    this.error = { kind, message };
  }
}

export function archiveFileName(now: Date): string {
  return `Quillstead_backup_${now.toISOString().slice(0, 10)}.zip`;
}

export function sealedFileName(zipName: string): string {
  return zipName.replace(/\.zip$/, '.qsbak');
}

const json = (value: unknown) => JSON.stringify(value, null, 2);
const count = (value: unknown) => (Array.isArray(value) ? value.length : 0);

export async function sha256Hex(text: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

export async function buildArchive(input: ArchiveInput): Promise<{ bytes: Uint8Array; filename: string }> {
  const createdAt = input.now.toISOString();
  const { lists } = input;
  const manifest: BackupManifest = {
    appVersion: input.appVersion,
    schemaVersion: DATA_SCHEMA_VERSION,
    createdAt,
    platform: input.platform,
    projectCount: count(lists.projects),
    sceneCount: count(lists.scenes),
    codexEntryCount: count(lists.codexEntries),
    sessionCount: count(lists.writingSessions),
    fingerprintSnapshotCount: count(lists.fingerprintSnapshots),
  };
  const dataText = json({ version: 1, appVersion: input.appVersion, schemaVersion: DATA_SCHEMA_VERSION, exportedAt: createdAt, ...lists });
  const zip = new JSZip();
  zip.file(MANIFEST, json(manifest));
  zip.file(DATA, dataText);
  zip.file(SETTINGS, json({ appSettings: input.appSettings, aiSettings: input.aiSettings }));
  zip.file(PREFERENCES, json(input.preferences));
  zip.file(LOGS, json(input.logs));
  zip.file(CHECKSUMS, json({ [DATA]: { algorithm: 'SHA-256', hex: await sha256Hex(dataText) } }));
  const bytes = await zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE' }, (meta) => input.onProgress?.(meta.percent / 100));
  return { bytes, filename: archiveFileName(input.now) };
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/** The size JSZip read from the archive's directory, before anything is inflated. */
function declaredSize(file: JSZip.JSZipObject): number {
  const size = (file as unknown as { _data?: { uncompressedSize?: unknown } })._data?.uncompressedSize;
  return typeof size === 'number' ? size : 0;
}

async function memberText(zip: JSZip, name: string, kind: RestoreErrorKind, missing: string): Promise<string> {
  const file = zip.file(name);
  if (!file) throw new RestoreValidationError(kind, missing);
  if (declaredSize(file) > MAX_MEMBER_BYTES) throw new RestoreValidationError('invalid-archive', `${name} is too large`);
  return file.async('string');
}

function parse(text: string, kind: RestoreErrorKind, fallback: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch (error) {
    throw new RestoreValidationError(kind, messageOf(error, fallback));
  }
}

function checkManifest(value: unknown): BackupManifest {
  const ok =
    isObject(value) &&
    typeof value.appVersion === 'string' &&
    typeof value.schemaVersion === 'number' &&
    typeof value.createdAt === 'string' &&
    ['projectCount', 'sceneCount', 'codexEntryCount'].every((k) => typeof value[k] === 'number');
  if (!ok) throw new RestoreValidationError('invalid-manifest', 'Manifest structure is invalid');
  return value as unknown as BackupManifest;
}

function checkData(value: unknown): BackupData {
  const ok =
    isObject(value) &&
    typeof value.version === 'number' &&
    typeof value.appVersion === 'string' &&
    typeof value.schemaVersion === 'number' &&
    typeof value.exportedAt === 'string' &&
    REQUIRED_LISTS.every((name) => Array.isArray(value[name]));
  if (!ok) throw new RestoreValidationError('invalid-data', 'Data structure is invalid');
  const known = new Set<string>(['version', 'appVersion', 'schemaVersion', 'exportedAt', ...Object.keys(DATA_LISTS)]);
  const unknown = Object.keys(value).find((key) => !known.has(key));
  if (unknown) throw new RestoreValidationError('invalid-data', `Data structure is invalid: unknown list "${unknown}"`);
  for (const name of Object.keys(DATA_LISTS) as DataListName[]) {
    if (value[name] === undefined) continue;
    const problem = listProblem(name, value[name]);
    if (problem) throw new RestoreValidationError('invalid-data', `Data structure is invalid: ${problem}`);
  }
  return value as BackupData;
}

async function checkChecksum(zip: JSZip, dataText: string): Promise<void> {
  const file = zip.file(CHECKSUMS);
  if (!file || declaredSize(file) > 64 * 1024) return;
  const sums = parse(await file.async('string'), 'invalid-data', 'Checksums could not be parsed');
  const hex = isObject(sums) && isObject(sums[DATA]) ? sums[DATA].hex : undefined;
  if (typeof hex === 'string' && hex.toLowerCase() !== (await sha256Hex(dataText))) {
    throw new RestoreValidationError('invalid-data', 'data.json does not match its checksum');
  }
}

export async function readArchive(bytes: Uint8Array): Promise<RestorePreview> {
  if (bytes.length > MAX_ARCHIVE_BYTES) throw new RestoreValidationError('invalid-archive', 'Archive is too large');
  let zip: JSZip;
  try {
    zip = await JSZip.loadAsync(bytes);
  } catch (error) {
    throw new RestoreValidationError('invalid-archive', messageOf(error, 'Archive could not be opened'));
  }
  const manifestText = await memberText(zip, MANIFEST, 'missing-manifest', 'Archive is missing manifest.json');
  const dataText = await memberText(zip, DATA, 'missing-data', 'Archive is missing data.json');
  const manifest = checkManifest(parse(manifestText, 'invalid-manifest', 'Manifest could not be parsed'));
  const data = checkData(parse(dataText, 'invalid-data', 'Data could not be parsed'));
  await checkChecksum(zip, dataText);

  const warnings: string[] = [];
  let compatibility: Compatibility = 'compatible';
  if (manifest.schemaVersion > DATA_SCHEMA_VERSION) {
    compatibility = 'newer-schema';
    warnings.push(
      `Backup was created with a newer schema (v${manifest.schemaVersion}). Current app supports v${DATA_SCHEMA_VERSION}. Some data may be lost.`,
    );
  } else if (manifest.schemaVersion < DATA_SCHEMA_VERSION) {
    compatibility = 'older-schema';
    warnings.push(`Backup uses an older schema (v${manifest.schemaVersion}). Data will be migrated to v${DATA_SCHEMA_VERSION}.`);
  }
  const projects = count(data.projects);
  if (manifest.projectCount !== projects) warnings.push(`Manifest lists ${manifest.projectCount} projects but data contains ${projects}.`);
  return { manifest, data, compatibility, warnings };
}
