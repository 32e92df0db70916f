// One Yjs document per (project, type, id), kept in memory and mirrored to
// local storage after every local change; cloud-linked projects also queue
// each local update for the sync client.
//
// A change is stored by appending its update to the document's log, which
// costs the size of the change rather than of the whole novel; the full state
// absorbs the log once typing pauses (or the log grows long). Loading applies
// the state and then the log, so both forms give the same document.
import * as Y from 'yjs';
import logger from '../../platform/logger';
import type { CrdtDocType } from '../events';
import { makeUuid } from '../ids';
import { keepAside } from '../persistence/quarantine';
import { reportPersistenceFault } from '../persistence/status';
import { base64ToBytes, bytesToBase64 } from '../../platform/base64';
import {
  appendCrdtUpdateLog,
  crdtDocKey,
  crdtStateStorageKey,
  getCrdtHeadSeq,
  readCrdtLocalState,
  readCrdtLogKeys,
  readCrdtUpdateLogEntries,
  removeCrdtLocalState,
  removeCrdtLogEntries,
  writeCrdtLocalState,
} from './localState';
import { appendCrdtOutboxEntry, CRDT_OUTBOX_FAULT } from './outbox';
import { sha256Hex } from './sha256';
import { keepWindowState } from '../../platform/windowState';

export const REMOTE_ORIGIN = 'remote';

export interface CrdtDocRef {
  projectId: string;
  docType: CrdtDocType;
  docId: string;
}

const registry = new Map<string, Y.Doc>();
const changed = new Map<string, CrdtDocRef>();
const observerStops = new Map<string, Set<() => void>>();
/**
 * Keys whose forgotten document may still be edited by whoever holds it. Two
 * live documents then write one key, so their writes merge with the stored
 * state instead of replacing it.
 */
const mergeOnWrite = new Set<string>();
const observedDocs = new WeakMap<Y.Doc, number>();

/** A quiet spell this long after the last change writes the full state. */
export const CRDT_COMPACT_DELAY_MS = 1000;
/** A log this long is absorbed at once, even while typing goes on. */
export const CRDT_LOG_MAX_ENTRIES = 200;

interface PendingCompaction {
  ref: CrdtDocRef;
  doc: Y.Doc;
  timer: ReturnType<typeof setTimeout>;
}
const pendingCompactions = new Map<string, PendingCompaction>();
/**
 * Keys whose last change reached storage in no form: later updates build on
 * it, so appending them would store changes that cannot be applied. The next
 * change writes the full state instead.
 */
const fullWriteNeeded = new Map<string, { ref: CrdtDocRef; doc: Y.Doc }>();
/**
 * The log keys this window knows of per document key: read at load or
 * appended since, by any document of that key. A compaction joins exactly
 * these into the state and then removes them, so it never has to look
 * through storage; entries another window logged meanwhile stay for the next
 * load, which applies them.
 */
const knownLogKeys = new Map<string, Set<string>>();

function knownLogOf(key: string): Set<string> {
  let known = knownLogKeys.get(key);
  if (!known) knownLogKeys.set(key, (known = new Set()));
  return known;
}

// Outbox entries keep the order of the local changes even though digests
// finish asynchronously.
let outboxChain: Promise<void> = Promise.resolve();

export function getCrdtDoc(projectId: string, docType: CrdtDocType, docId: string): Y.Doc {
  const key = crdtDocKey(projectId, docType, docId);
  const existing = registry.get(key);
  if (existing) return existing;
  const doc = new Y.Doc();
  const state = readCrdtLocalState(projectId, docType, docId);
  if (state) {
    try {
      Y.applyUpdate(doc, base64ToBytes(state.stateBase64));
    } catch (error) {
      const raw = localStorage.getItem(crdtStateStorageKey(projectId, docType, docId));
      const keptUnder = raw ? keepAside(`crdt:${key}`, raw) : null;
      logger.warn(`crdt ${key}: stored state unreadable, starting empty`, 'crdt', { error, keptUnder });
    }
  }
  const log = readCrdtUpdateLogEntries(projectId, docType, docId);
  const known = knownLogOf(key);
  for (const [index, entry] of log.entries()) {
    known.add(entry.key);
    try {
      Y.applyUpdate(doc, base64ToBytes(entry.updateBase64));
    } catch (error) {
      // One bad entry must not cost the others: Yjs keeps what it cannot place yet.
      logger.warn(`crdt ${key}: logged update ${index} unreadable, skipped`, 'crdt', { error });
    }
  }
  registry.set(key, doc);
  if (log.length) scheduleCompaction({ projectId, docType, docId }, doc, CRDT_COMPACT_DELAY_MS);
  return doc;
}

export function forgetCrdtDoc(projectId: string, docType: CrdtDocType, docId: string): void {
  const key = crdtDocKey(projectId, docType, docId);
  // Whatever the log holds stays stored; the next load of the key applies it.
  cancelCompaction(key);
  const doc = registry.get(key);
  if (!doc) return;
  registry.delete(key);
  if ((observedDocs.get(doc) ?? 0) > 0) mergeOnWrite.add(key);
}

/**
 * The full state to store: this document's own, joined with the log and, for
 * a key another live document writes too, with the stored state. The log may
 * hold updates of that other document (or of an earlier one of this key), so
 * it is never dropped without being joined in.
 */
function encodeStateFor(key: string, doc: Y.Doc, ref: CrdtDocRef, log: readonly string[]): string {
  const own = Y.encodeStateAsUpdate(doc);
  const parts: Uint8Array[] = [];
  if (mergeOnWrite.has(key)) {
    const stored = readCrdtLocalState(ref.projectId, ref.docType, ref.docId);
    if (stored) parts.push(base64ToBytes(stored.stateBase64));
  }
  for (const entry of log) parts.push(base64ToBytes(entry));
  if (!parts.length) return bytesToBase64(own);
  try {
    return bytesToBase64(Y.mergeUpdates([...parts, own]));
  } catch {
    // Something unreadable: join what can be read, one part at a time.
    const joined = new Y.Doc();
    for (const part of [...parts, own]) {
      try {
        Y.applyUpdate(joined, part);
      } catch {
        // Already reported when the document was loaded.
      }
    }
    return bytesToBase64(Y.encodeStateAsUpdate(joined));
  }
}

/** Writes the full state and, once that is stored, lets the log go. */
function storeState(ref: CrdtDocRef, doc: Y.Doc, headSeq: number): boolean {
  const key = crdtDocKey(ref.projectId, ref.docType, ref.docId);
  cancelCompaction(key);
  const logKeys = [...knownLogOf(key)];
  const written = writeCrdtLocalState(ref.projectId, ref.docType, ref.docId, {
    headSeq,
    stateBase64: encodeStateFor(key, doc, ref, readCrdtLogKeys(logKeys)),
    updatedAt: new Date().toISOString(),
  });
  if (written && logKeys.length) {
    removeCrdtLogEntries(logKeys);
    const known = knownLogOf(key);
    for (const logKey of logKeys) known.delete(logKey);
  }
  return written;
}

function cancelCompaction(key: string): void {
  const pending = pendingCompactions.get(key);
  if (pending) clearTimeout(pending.timer);
  pendingCompactions.delete(key);
}

function scheduleCompaction(ref: CrdtDocRef, doc: Y.Doc, delayMs: number): void {
  const key = crdtDocKey(ref.projectId, ref.docType, ref.docId);
  cancelCompaction(key);
  const timer = setTimeout(() => {
    pendingCompactions.delete(key);
    storeState(ref, doc, getCrdtHeadSeq(ref.projectId, ref.docType, ref.docId));
  }, delayMs);
  pendingCompactions.set(key, { ref, doc, timer });
}

/** One local change made durable: appended to the log, or the full state when the append fails. */
function storeChange(ref: CrdtDocRef, doc: Y.Doc, update: Uint8Array): void {
  const key = crdtDocKey(ref.projectId, ref.docType, ref.docId);
  const logged = fullWriteNeeded.has(key) ? null : appendCrdtUpdateLog(ref.projectId, ref.docType, ref.docId, bytesToBase64(update));
  if (logged === null) {
    if (storeState(ref, doc, getCrdtHeadSeq(ref.projectId, ref.docType, ref.docId))) fullWriteNeeded.delete(key);
    else fullWriteNeeded.set(key, { ref, doc });
    return;
  }
  const known = knownLogOf(key);
  known.add(logged);
  scheduleCompaction(ref, doc, known.size >= CRDT_LOG_MAX_ENTRIES ? 0 : CRDT_COMPACT_DELAY_MS);
}

function queueOutboxEntry(ref: CrdtDocRef, cloudProjectId: string, update: Uint8Array): Promise<void> {
  outboxChain = outboxChain.then(async () => {
    try {
      const sha256 = await sha256Hex(update);
      appendCrdtOutboxEntry({
        projectId: ref.projectId,
        cloudProjectId,
        docType: ref.docType,
        docId: ref.docId,
        updateBase64: bytesToBase64(update),
        sha256,
        sizeBytes: update.byteLength,
        id: makeUuid(),
        createdAt: new Date().toISOString(),
      });
    } catch (error) {
      reportPersistenceFault(CRDT_OUTBOX_FAULT, error);
    }
  });
  return outboxChain;
}

/**
 * Writes again the full state of every document whose latest change reached
 * storage in no form (the writer pressed Retry after freeing space). Answers
 * whether all of them are stored now.
 */
export function retryFailedCrdtWrites(): boolean {
  let allStored = true;
  for (const [key, { ref, doc }] of [...fullWriteNeeded]) {
    if (storeState(ref, doc, getCrdtHeadSeq(ref.projectId, ref.docType, ref.docId))) fullWriteNeeded.delete(key);
    else allStored = false;
  }
  return allStored;
}

/** Resolves once every outbox entry queued so far is stored (tests, sync before upload). */
export function crdtOutboxSettled(): Promise<void> {
  return outboxChain;
}

export function observeCrdtDoc(
  projectId: string,
  cloudProjectId: string | null | undefined,
  docType: CrdtDocType,
  docId: string,
  onRemote?: () => void,
): () => void {
  const ref: CrdtDocRef = { projectId, docType, docId };
  const key = crdtDocKey(projectId, docType, docId);
  const doc = getCrdtDoc(projectId, docType, docId);
  const onUpdate = (update: Uint8Array, origin: unknown) => {
    if (origin === REMOTE_ORIGIN) {
      onRemote?.();
      return;
    }
    changed.set(key, ref);
    storeChange(ref, doc, update);
    if (cloudProjectId) void queueOutboxEntry(ref, cloudProjectId, update);
  };
  doc.on('update', onUpdate);
  observedDocs.set(doc, (observedDocs.get(doc) ?? 0) + 1);

  let stopped = false;
  const stop = () => {
    if (stopped) return;
    stopped = true;
    doc.off('update', onUpdate);
    observedDocs.set(doc, Math.max(0, (observedDocs.get(doc) ?? 1) - 1));
    observerStops.get(key)?.delete(stop);
  };
  let stops = observerStops.get(key);
  if (!stops) observerStops.set(key, (stops = new Set()));
  stops.add(stop);
  return stop;
}

/**
 * Applies server updates in order. A malformed update stops the run: the
 * updates before it are kept (Yjs updates are idempotent, so the next pull may
 * send them again), `headSeq` is not advanced, and the error is rethrown.
 */
export function applyRemoteCrdtUpdates(
  projectId: string,
  docType: CrdtDocType,
  docId: string,
  updates: readonly Uint8Array[],
  headSeq: number,
): void {
  const ref: CrdtDocRef = { projectId, docType, docId };
  const doc = getCrdtDoc(projectId, docType, docId);
  let failure: unknown;
  for (const update of updates) {
    try {
      Y.applyUpdate(doc, update, REMOTE_ORIGIN);
    } catch (error) {
      failure = error;
      break;
    }
  }
  storeState(ref, doc, failure === undefined ? headSeq : getCrdtHeadSeq(projectId, docType, docId));
  if (failure !== undefined) throw failure;
}

export function setCrdtHeadSeq(projectId: string, docType: CrdtDocType, docId: string, headSeq: number): void {
  const state = readCrdtLocalState(projectId, docType, docId);
  if (!state) return;
  writeCrdtLocalState(projectId, docType, docId, { ...state, headSeq });
}

export function dropSceneCrdtDocs(projectId: string, sceneIds: readonly string[]): void {
  for (const sceneId of sceneIds) {
    const key = crdtDocKey(projectId, 'scene', sceneId);
    for (const stop of [...(observerStops.get(key) ?? [])]) stop();
    observerStops.delete(key);
    registry.delete(key);
    changed.delete(key);
    mergeOnWrite.delete(key);
    cancelCompaction(key);
    fullWriteNeeded.delete(key);
    knownLogKeys.delete(key);
    removeCrdtLocalState(projectId, 'scene', sceneId);
  }
}

export function listChangedCrdtDocs(): CrdtDocRef[] {
  return [...changed.values()].map((ref) => ({ ...ref }));
}

export function clearCrdtChangedMark(projectId: string, docType: CrdtDocType, docId: string): void {
  changed.delete(crdtDocKey(projectId, docType, docId));
}

/** Names used by the sync client. */
export const evictCrdtDoc = forgetCrdtDoc;
export const clearCrdtDocChanged = clearCrdtChangedMark;

keepWindowState('crdt store', () => {
  for (const stops of observerStops.values()) for (const stop of [...stops]) stop();
  observerStops.clear();
  registry.clear();
  changed.clear();
  mergeOnWrite.clear();
  for (const key of [...pendingCompactions.keys()]) cancelCompaction(key);
  fullWriteNeeded.clear();
  knownLogKeys.clear();
  outboxChain = Promise.resolve();
});
