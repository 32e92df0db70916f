// Each document's state in local storage, so it survives a restart: the full
// state, plus the log of updates made since it was last written.
import { z } from 'zod';
import { storeWritesHeld } from '../persistence/restoreGate';
import { clearPersistenceFault, reportPersistenceFault } from '../persistence/status';
import type { CrdtDocType } from '../events';

/** A stored state that does not fit counts as absent: the document starts from the server or empty. */
const crdtDocLocalState = z.object({
  headSeq: z.number(),
  stateBase64: z.string(),
  updatedAt: z.string(),
});

export type CrdtDocLocalState = z.infer<typeof crdtDocLocalState>;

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
    const parsed = crdtDocLocalState.safeParse(JSON.parse(text));
    return parsed.success ? parsed.data : null;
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
    localStorage.removeItem(crdtUpdateLogKey(projectId, docType, docId));
  } catch {
    // Nothing to keep consistent: a state left behind is simply reused.
  }
}

/**
 * The updates made since the state was last written in full, oldest first
 * (base64 Yjs updates). Appending one is what makes a keystroke durable; the
 * state absorbs them later. The key shares the state's prefix, so whatever
 * removes a project's states removes its logs with them.
 */
export function crdtUpdateLogKey(projectId: string, docType: CrdtDocType, docId: string): string {
  return `${crdtStateStorageKey(projectId, docType, docId)}#updates`;
}

export function readCrdtUpdateLog(projectId: string, docType: CrdtDocType, docId: string): string[] {
  try {
    const value = JSON.parse(localStorage.getItem(crdtUpdateLogKey(projectId, docType, docId)) ?? '[]') as unknown;
    return Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === 'string') : [];
  } catch {
    return [];
  }
}

/** Reads the stored log again before adding to it: another document of the same key may have appended. */
export function appendCrdtUpdateLog(projectId: string, docType: CrdtDocType, docId: string, updateBase64: string): number | null {
  if (storeWritesHeld()) return null;
  try {
    const log = readCrdtUpdateLog(projectId, docType, docId);
    log.push(updateBase64);
    localStorage.setItem(crdtUpdateLogKey(projectId, docType, docId), JSON.stringify(log));
    clearPersistenceFault(crdtStateFault(projectId, docType, docId));
    return log.length;
  } catch (error) {
    reportPersistenceFault(crdtStateFault(projectId, docType, docId), error);
    return null;
  }
}

export function removeCrdtUpdateLog(projectId: string, docType: CrdtDocType, docId: string): void {
  if (storeWritesHeld()) return;
  try {
    localStorage.removeItem(crdtUpdateLogKey(projectId, docType, docId));
  } catch {
    // A log left behind only repeats updates the state already holds.
  }
}
