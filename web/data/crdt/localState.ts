// Each document's state in local storage, so it survives a restart: the full
// state, plus the log of updates made since it was last written.
import { storeWritesHeld } from '../persistence/restoreGate';
import { clearPersistenceFault, reportPersistenceFault } from '../persistence/status';
import type { CrdtDocType } from '../events';

export interface CrdtDocLocalState {
  headSeq: number;
  stateBase64: string;
  updatedAt: string;
}

/**
 * A stored state that does not fit counts as absent: the document starts from
 * the server or empty. Plain checks: this module is read at start-up by every
 * data function that names a document's keys.
 */
function asCrdtLocalState(value: unknown): CrdtDocLocalState | null {
  if (typeof value !== 'object' || value === null) return null;
  const { headSeq, stateBase64, updatedAt } = value as Record<string, unknown>;
  if (typeof headSeq !== 'number' || !Number.isFinite(headSeq) || typeof stateBase64 !== 'string' || typeof updatedAt !== 'string') return null;
  return { headSeq, stateBase64, updatedAt };
}

export const CRDT_STATE_PREFIX = 'quillstead:crdt:';
/** Faults of CRDT state writes are kept per document: `crdt-state:<projectId>:<docType>:<docId>`. */
export const CRDT_STATE_FAULT = 'crdt-state';

/**
 * A failed write of one document stays reported until that same document is
 * stored: another document's successful write says nothing about its text.
 */
export function crdtStateFault(projectId: string, docType: CrdtDocType, docId: string): string {
  return `${CRDT_STATE_FAULT}:${crdtDocKey(projectId, docType, docId)}`;
}

export function crdtDocKey(projectId: string, docType: CrdtDocType, docId: string): string {
  return `${projectId}:${docType}:${docId}`;
}

export function crdtStateStorageKey(projectId: string, docType: CrdtDocType, docId: string): string {
  return `${CRDT_STATE_PREFIX}${crdtDocKey(projectId, docType, docId)}`;
}

export function parseCrdtLocalState(text: string | null): CrdtDocLocalState | null {
  if (!text) return null;
  try {
    return asCrdtLocalState(JSON.parse(text));
  } catch {
    return null;
  }
}

export function readCrdtLocalState(projectId: string, docType: CrdtDocType, docId: string): CrdtDocLocalState | null {
  try {
    return parseCrdtLocalState(localStorage.getItem(crdtStateStorageKey(projectId, docType, docId)));
  } catch {
    return null;
  }
}

export function getCrdtHeadSeq(projectId: string, docType: CrdtDocType, docId: string): number {
  return readCrdtLocalState(projectId, docType, docId)?.headSeq ?? 0;
}

/**
 * The document keeps working in memory when the write fails, but the failure
 * reaches the save status: this state is the crash insurance of every keystroke.
 */
export function writeCrdtLocalState(
  projectId: string,
  docType: CrdtDocType,
  docId: string,
  state: CrdtDocLocalState,
): boolean {
  // Not stored, not a fault: the window reloads from the restored state.
  if (storeWritesHeld()) return false;
  try {
    localStorage.setItem(crdtStateStorageKey(projectId, docType, docId), JSON.stringify(state));
    clearPersistenceFault(crdtStateFault(projectId, docType, docId));
    return true;
  } catch (error) {
    reportPersistenceFault(crdtStateFault(projectId, docType, docId), error);
    return false;
  }
}

/** The document is gone for good (deleted, replaced): its unwritten changes go with it. */
export function removeCrdtLocalState(projectId: string, docType: CrdtDocType, docId: string): void {
  if (storeWritesHeld()) return;
  clearPersistenceFault(crdtStateFault(projectId, docType, docId));
  try {
    localStorage.removeItem(crdtStateStorageKey(projectId, docType, docId));
  } catch {
    // Nothing to keep consistent: a state left behind is simply reused.
  }
  removeCrdtUpdateLog(projectId, docType, docId);
}

/**
 * The updates made since the state was last written in full (base64 Yjs
 * updates), each under a key of its own: storing a keystroke is one write of
 * that keystroke's update, never a read and rewrite of what is logged before
 * it. Yjs applies updates in any order, so the keys need none. The keys share
 * the state's prefix, so whatever removes a project's states removes its logs
 * with them. Stores written before kept the whole log as one JSON list under
 * `<state key>#updates`; that key is still read, and removed with the rest.
 */
export const CRDT_UPDATES_SUFFIX = '#updates';
const ENTRY_MARK = `${CRDT_UPDATES_SUFFIX}:`;

/** The key of the single-list log of older stores (restored archives write it too). */
export function crdtUpdateLogKey(projectId: string, docType: CrdtDocType, docId: string): string {
  return `${crdtStateStorageKey(projectId, docType, docId)}${CRDT_UPDATES_SUFFIX}`;
}

/** For a key of a document's update log (either form), the document's key after the prefix; else null. */
export function crdtLogDocKey(storageKey: string): string | null {
  if (!storageKey.startsWith(CRDT_STATE_PREFIX)) return null;
  const rest = storageKey.slice(CRDT_STATE_PREFIX.length);
  if (rest.endsWith(CRDT_UPDATES_SUFFIX)) return rest.slice(0, -CRDT_UPDATES_SUFFIX.length);
  const mark = rest.lastIndexOf(ENTRY_MARK);
  return mark > 0 ? rest.slice(0, mark) : null;
}

/** This window's own part of every entry key, so two windows never write one key. */
const windowTag = Math.random().toString(36).slice(2, 8);
let entryCounter = 0;

function newEntryKey(projectId: string, docType: CrdtDocType, docId: string): string {
  entryCounter += 1;
  return `${crdtStateStorageKey(projectId, docType, docId)}${ENTRY_MARK}${Date.now().toString(36)}-${windowTag}-${entryCounter.toString(36)}`;
}

export interface CrdtLogEntry {
  /** The storage key the update is under (the single-list key for every update of an older log). */
  key: string;
  updateBase64: string;
}

function storedKeys(): string[] {
  const keys: string[] = [];
  for (let i = 0; i < localStorage.length; i += 1) {
    const key = localStorage.key(i);
    if (key !== null) keys.push(key);
  }
  return keys;
}

function parseLegacyLog(text: string | null): string[] {
  if (!text) return [];
  try {
    const value = JSON.parse(text) as unknown;
    return Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === 'string') : [];
  } catch {
    return [];
  }
}

/** Every logged update of a document with the key it is under: the older single list first. */
export function readCrdtUpdateLogEntries(projectId: string, docType: CrdtDocType, docId: string): CrdtLogEntry[] {
  try {
    const legacyKey = crdtUpdateLogKey(projectId, docType, docId);
    const entries: CrdtLogEntry[] = parseLegacyLog(localStorage.getItem(legacyKey)).map((updateBase64) => ({ key: legacyKey, updateBase64 }));
    const prefix = `${crdtStateStorageKey(projectId, docType, docId)}${ENTRY_MARK}`;
    for (const key of storedKeys()) {
      if (!key.startsWith(prefix)) continue;
      const value = localStorage.getItem(key);
      if (value) entries.push({ key, updateBase64: value });
    }
    return entries;
  } catch {
    return [];
  }
}

/** The updates stored under the given log keys (a key no longer there gives none). */
export function readCrdtLogKeys(keys: Iterable<string>): string[] {
  const updates: string[] = [];
  for (const key of new Set(keys)) {
    try {
      const value = localStorage.getItem(key);
      if (!value) continue;
      if (key.endsWith(CRDT_UPDATES_SUFFIX)) updates.push(...parseLegacyLog(value));
      else updates.push(value);
    } catch {
      // Unreadable storage: the state keeps what the document itself holds.
    }
  }
  return updates;
}

export function readCrdtUpdateLog(projectId: string, docType: CrdtDocType, docId: string): string[] {
  return readCrdtUpdateLogEntries(projectId, docType, docId).map((entry) => entry.updateBase64);
}

/** Stores one update under a new key, reading nothing; answers that key, or null when it could not be stored. */
export function appendCrdtUpdateLog(projectId: string, docType: CrdtDocType, docId: string, updateBase64: string): string | null {
  if (storeWritesHeld()) return null;
  try {
    const key = newEntryKey(projectId, docType, docId);
    localStorage.setItem(key, updateBase64);
    clearPersistenceFault(crdtStateFault(projectId, docType, docId));
    return key;
  } catch (error) {
    reportPersistenceFault(crdtStateFault(projectId, docType, docId), error);
    return null;
  }
}

/** Lets go of logged updates the stored state now holds. */
export function removeCrdtLogEntries(keys: Iterable<string>): void {
  if (storeWritesHeld()) return;
  for (const key of new Set(keys)) {
    try {
      localStorage.removeItem(key);
    } catch {
      // A log entry left behind only repeats an update the state already holds.
    }
  }
}

/** Removes the whole log of a document, in both of its forms. */
export function removeCrdtUpdateLog(projectId: string, docType: CrdtDocType, docId: string): void {
  removeCrdtLogEntries([crdtUpdateLogKey(projectId, docType, docId), ...readCrdtUpdateLogEntries(projectId, docType, docId).map((e) => e.key)]);
}
