// What a project keeps in local storage outside the persistence domains: its
// CRDT states, its scene-history entries and outbox entries, and the small
// keys features keep per project. Keys are matched by their exact shapes, not
// by "contains the id": a project may be called "scenes" or "codex", and such
// an id must never take another project's keys (or a domain) with it.
import { CRDT_STATE_PREFIX, CRDT_UPDATES_SUFFIX } from '../crdt/localState';
import { CRDT_OUTBOX_KEY } from '../crdt/outbox';
import { QUARANTINE_PREFIX } from '../persistence/quarantine';
import { isProjectSceneHistoryKey, sceneHistoryKey } from '../history/sceneVersions';
import { storageKeys } from '../storageKeys';

export const SCENE_HISTORY_KEY = 'quillstead:crdt:scene-history:v1';
export const LAST_PROJECT_KEY = 'quillstead:lastProject';

const CRDT_DOC_TYPES = ['scene', 'codex', 'canvas', 'timeline'] as const;

/** Keys that are the project's alone: the id followed by nothing. */
const PER_PROJECT_KEY_PREFIXES = [
  'quillstead:lastScene:',
  'quillstead:canvas:last:',
  'quillstead:codex:order:',
  'quillstead:prompt-history:',
  'quillstead:lexical-quality-log:',
  'quillstead:planning-timelines:',
  'quillstead:tl-offsets:',
  'quillstead:tl-widths:',
  'planning-filters-',
  'qs_writer_memory_',
  'qs_writer_memory_ts_',
  'qs_writer_memory_ahead_',
  'qs_chat_sessions_',
  'qs_chat_active_',
  'qs_msg_feedback_',
  'qs_feedback_history_',
  'qs_brainstorm_history_',
  'qs_sync_v2_',
  'qs_last_backup_',
] as const;

/** Keys that carry more after the project id. */
const perProjectKeysWithSuffix = (projectId: string): string[] => [`quillstead:prompt-history:${projectId}:today`];

/**
 * A CRDT state (or a quarantined copy of one) of the project: the id must be
 * followed by a document type, so "a" never matches the states of "a:b".
 */
function isProjectCrdtKey(key: string, projectId: string): boolean {
  for (const base of [CRDT_STATE_PREFIX, `${QUARANTINE_PREFIX}crdt:`]) {
    const head = `${base}${projectId}:`;
    if (CRDT_DOC_TYPES.some((type) => key.startsWith(`${head}${type}:`))) return true;
  }
  return false;
}

export function isProjectKey(key: string, projectId: string): boolean {
  if (projectId === '') return false;
  if (PER_PROJECT_KEY_PREFIXES.some((prefix) => key === `${prefix}${projectId}`)) return true;
  if (perProjectKeysWithSuffix(projectId).includes(key)) return true;
  if (isProjectSceneHistoryKey(key, projectId)) return true;
  return isProjectCrdtKey(key, projectId);
}

function readJson(storage: Storage, key: string): unknown {
  try {
    const raw = storage.getItem(key);
    return raw === null ? undefined : (JSON.parse(raw) as unknown);
  } catch {
    return undefined;
  }
}

function writeJson(storage: Storage, key: string, value: unknown): boolean {
  try {
    storage.setItem(key, JSON.stringify(value));
    return true;
  } catch {
    // A full storage keeps the old value; its entries name a project that is gone.
    return false;
  }
}

function dropSceneHistory(storage: Storage, projectId: string): boolean {
  const history = readJson(storage, SCENE_HISTORY_KEY);
  if (!history || typeof history !== 'object' || Array.isArray(history)) return false;
  const members = Object.entries(history);
  const kept = members.filter(([member]) => !member.startsWith(`${projectId}:`));
  return kept.length !== members.length && writeJson(storage, SCENE_HISTORY_KEY, Object.fromEntries(kept));
}

function dropOutboxEntries(storage: Storage, projectId: string): boolean {
  const outbox = readJson(storage, CRDT_OUTBOX_KEY);
  if (!Array.isArray(outbox)) return false;
  const kept = outbox.filter((entry) => !(entry && typeof entry === 'object' && (entry as { projectId?: unknown }).projectId === projectId));
  return kept.length !== outbox.length && writeJson(storage, CRDT_OUTBOX_KEY, kept);
}

function isSceneKey(key: string, projectId: string, sceneIds: ReadonlySet<string>): boolean {
  for (const base of [CRDT_STATE_PREFIX, `${QUARANTINE_PREFIX}crdt:`]) {
    const head = `${base}${projectId}:scene:`;
    if (!key.startsWith(head)) continue;
    const rest = key.slice(head.length);
    // The state itself, its logged updates (one list, or a key each), or a kept-aside copy ("<id>:<time>").
    for (const id of sceneIds) if (rest === id || rest.startsWith(`${id}${CRDT_UPDATES_SUFFIX}`) || rest.startsWith(`${id}:`)) return true;
  }
  return false;
}

/** Removes the traces of deleted scenes of one project from `storage`; gives the keys it removed or rewrote. */
export function forgetSceneStorage(storage: Storage, projectId: string, sceneIds: readonly string[]): string[] {
  if (projectId === '' || sceneIds.length === 0) return [];
  const ids = new Set(sceneIds);
  const touched: string[] = [];
  for (const key of storageKeys(storage)) {
    if (!isSceneKey(key, projectId, ids)) continue;
    storage.removeItem(key);
    touched.push(key);
  }
  // Each scene's own versions, kept under a key of its own.
  for (const id of ids) {
    const key = sceneHistoryKey(projectId, id);
    if (storage.getItem(key) === null) continue;
    storage.removeItem(key);
    touched.push(key);
  }
  const history = readJson(storage, SCENE_HISTORY_KEY);
  if (history && typeof history === 'object' && !Array.isArray(history)) {
    const members = Object.entries(history);
    const kept = members.filter(([member]) => ![...ids].some((id) => member === `${projectId}:${id}`));
    if (kept.length !== members.length && writeJson(storage, SCENE_HISTORY_KEY, Object.fromEntries(kept))) touched.push(SCENE_HISTORY_KEY);
  }
  const outbox = readJson(storage, CRDT_OUTBOX_KEY);
  if (Array.isArray(outbox)) {
    const ofScene = (entry: unknown) => {
      const e = (entry ?? {}) as { projectId?: unknown; docType?: unknown; docId?: unknown };
      return e.projectId === projectId && e.docType === 'scene' && ids.has(String(e.docId));
    };
    const kept = outbox.filter((entry) => !ofScene(entry));
    if (kept.length !== outbox.length && writeJson(storage, CRDT_OUTBOX_KEY, kept)) touched.push(CRDT_OUTBOX_KEY);
  }
  const lastSceneKey = `quillstead:lastScene:${projectId}`;
  const lastScene = storage.getItem(lastSceneKey);
  if (lastScene !== null && ids.has(lastScene)) {
    storage.removeItem(lastSceneKey);
    touched.push(lastSceneKey);
  }
  return touched;
}

/** Removes the project's traces from `storage`; gives the keys it removed or rewrote. */
export function forgetProjectStorage(storage: Storage, projectId: string): string[] {
  if (projectId === '') return [];
  const touched: string[] = [];
  for (const key of storageKeys(storage)) {
    if (!isProjectKey(key, projectId)) continue;
    storage.removeItem(key);
    touched.push(key);
  }
  if (dropSceneHistory(storage, projectId)) touched.push(SCENE_HISTORY_KEY);
  if (dropOutboxEntries(storage, projectId)) touched.push(CRDT_OUTBOX_KEY);
  if (storage.getItem(LAST_PROJECT_KEY) === projectId) {
    storage.removeItem(LAST_PROJECT_KEY);
    touched.push(LAST_PROJECT_KEY);
  }
  return touched;
}

/** The window's local storage, or null where it cannot be reached. */
export function windowStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}
