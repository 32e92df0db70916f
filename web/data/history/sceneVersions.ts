// Versions of scenes, one local-storage value per scene: taking a version of
// one scene writes that scene's history only, never every other scene's. A
// CRDT scene's version is its document state, a plain scene's its document
// JSON. A history once kept in one shared value is split on first use.
import { makeId } from '../ids';
import logger from '../../platform/logger';
import { storeWritesHeld } from '../persistence/restoreGate';
import { thinVersions } from './thinning';
import { keepWindowState } from '../../platform/windowState';

export interface StoredSceneVersion {
  id: string;
  projectId: string;
  sceneId: string;
  /** ISO date-time. */
  createdAt: string;
  wordCount: number;
  label?: string;
  /** The scene document's full CRDT state as one update, base64 (CRDT sync on). */
  snapshotBase64?: string;
  /** The scene document as JSON text (CRDT sync off). */
  contentJson?: string;
}

const storedText = (v: StoredSceneVersion) => v.snapshotBase64 ?? v.contentJson ?? '';

export const SCENE_HISTORY_PREFIX = 'quillstead:scene-history:v2:';
/** Where every scene's history once lived in one value. */
export const LEGACY_SCENE_HISTORY_KEY = 'quillstead:crdt:scene-history:v1';

export const sceneHistoryKey = (projectId: string, sceneId: string) => `${SCENE_HISTORY_PREFIX}${projectId}:${sceneId}`;

/** A scene history key of this project: the id, one colon, then a scene id without one. */
export function isProjectSceneHistoryKey(key: string, projectId: string): boolean {
  const head = `${SCENE_HISTORY_PREFIX}${projectId}:`;
  return projectId !== '' && key.startsWith(head) && key.length > head.length && !key.slice(head.length).includes(':');
}

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

function isVersion(value: unknown): value is StoredSceneVersion {
  const v = value as StoredSceneVersion;
  return (
    !!v &&
    typeof v === 'object' &&
    typeof v.id === 'string' &&
    typeof v.createdAt === 'string' &&
    (typeof v.snapshotBase64 === 'string' || typeof v.contentJson === 'string')
  );
}

function parseList(raw: string | null): StoredSceneVersion[] {
  if (!raw) return [];
  try {
    const parsed: unknown = JSON.parse(raw);
    return Array.isArray(parsed) ? parsed.filter(isVersion) : [];
  } catch {
    return [];
  }
}

let legacyChecked = false;

/** Splits the old shared value into per-scene values, once per window. */
function migrateLegacy(store: Storage): void {
  if (legacyChecked) return;
  legacyChecked = true;
  const raw = store.getItem(LEGACY_SCENE_HISTORY_KEY);
  if (raw === null) return;
  let members: Record<string, unknown> = {};
  try {
    const parsed: unknown = JSON.parse(raw);
    if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) members = parsed as Record<string, unknown>;
  } catch {
    // Unreadable: nothing to keep.
  }
  for (const [member, list] of Object.entries(members)) {
    if (!Array.isArray(list)) continue;
    const entries = list.filter(isVersion);
    if (!entries.length) continue;
    const key = sceneHistoryKey(entries[0].projectId, entries[0].sceneId);
    const merged = [...parseList(store.getItem(key)), ...entries.filter((e) => `${e.projectId}:${e.sceneId}` === member)];
    try {
      store.setItem(key, JSON.stringify(merged));
    } catch (error) {
      logger.warn(`[history] a scene's older versions could not be moved: ${String(error)}`, 'history');
      return;
    }
  }
  store.removeItem(LEGACY_SCENE_HISTORY_KEY);
}

export function readSceneVersions(projectId: string, sceneId: string): StoredSceneVersion[] {
  const store = storage();
  if (!store) return [];
  migrateLegacy(store);
  return parseList(store.getItem(sceneHistoryKey(projectId, sceneId))).sort((a, b) => b.createdAt.localeCompare(a.createdAt));
}

const thinnable = (v: StoredSceneVersion) => ({ ...v, createdAt: Date.parse(v.createdAt) || 0, size: storedText(v).length, original: v });

/**
 * Stores the list thinned to its bounds. A full storage drops the oldest
 * versions one by one until the rest fits; false when not even the newest fits.
 */
export function writeSceneVersions(projectId: string, sceneId: string, list: StoredSceneVersion[], now = Date.now()): boolean {
  const store = storage();
  if (!store) return false;
  // The restored history stands; this window reloads from it.
  if (storeWritesHeld(store)) return true;
  const kept = thinVersions(list.map(thinnable), now).map((v) => v.original);
  const key = sceneHistoryKey(projectId, sceneId);
  for (let count = kept.length; count > 0; count -= 1) {
    try {
      store.setItem(key, JSON.stringify(kept.slice(0, count)));
      return true;
    } catch {
      // Try again with the oldest left out.
    }
  }
  return false;
}

export function addSceneVersion(fields: Omit<StoredSceneVersion, 'id' | 'createdAt'>, now = Date.now()): StoredSceneVersion | null {
  const version: StoredSceneVersion = { ...fields, id: makeId('ver'), createdAt: new Date(now).toISOString() };
  if (!version.label) delete version.label;
  const ok = writeSceneVersions(fields.projectId, fields.sceneId, [version, ...readSceneVersions(fields.projectId, fields.sceneId)], now);
  return ok ? version : null;
}

export function deleteSceneVersion(projectId: string, sceneId: string, id: string): void {
  const list = readSceneVersions(projectId, sceneId);
  const kept = list.filter((v) => v.id !== id);
  if (kept.length !== list.length) writeSceneVersions(projectId, sceneId, kept);
}

export function renameSceneVersion(projectId: string, sceneId: string, id: string, label: string): void {
  const list = readSceneVersions(projectId, sceneId);
  const version = list.find((v) => v.id === id);
  if (!version) return;
  const trimmed = label.trim();
  if (trimmed) version.label = trimmed;
  else delete version.label;
  writeSceneVersions(projectId, sceneId, list);
}

keepWindowState('scene history migration', () => {
  legacyChecked = false;
});
