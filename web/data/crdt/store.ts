// One Yjs document per (project, type, id), kept in memory and mirrored to
// local storage after every local change; cloud-linked projects also queue
// each local update for the sync client.
import * as Y from 'yjs';
import logger from '../../shell/logger';
import type { CrdtDocType } from '../events';
import { makeUuid } from '../ids';
import { keepAside } from '../persistence/quarantine';
import { reportPersistenceFault } from '../persistence/status';
import { base64ToBytes, bytesToBase64 } from './base64';
import {
  crdtDocKey,
  crdtStateStorageKey,
  getCrdtHeadSeq,
  readCrdtLocalState,
  removeCrdtLocalState,
  writeCrdtLocalState,
} from './localState';
import { appendCrdtOutboxEntry, CRDT_OUTBOX_FAULT } from './outbox';
import { sha256Hex } from './sha256';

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
  registry.set(key, doc);
  return doc;
}

export function forgetCrdtDoc(projectId: string, docType: CrdtDocType, docId: string): void {
  const key = crdtDocKey(projectId, docType, docId);
  const doc = registry.get(key);
  if (!doc) return;
  registry.delete(key);
  if ((observedDocs.get(doc) ?? 0) > 0) mergeOnWrite.add(key);
}

function encodeStateFor(key: string, doc: Y.Doc, ref: CrdtDocRef): string {
  const own = Y.encodeStateAsUpdate(doc);
  if (!mergeOnWrite.has(key)) return bytesToBase64(own);
  const stored = readCrdtLocalState(ref.projectId, ref.docType, ref.docId);
  if (!stored) return bytesToBase64(own);
  try {
    return bytesToBase64(Y.mergeUpdates([base64ToBytes(stored.stateBase64), own]));
  } catch {
    return bytesToBase64(own);
  }
}

function storeState(ref: CrdtDocRef, doc: Y.Doc, headSeq: number): boolean {
  const key = crdtDocKey(ref.projectId, ref.docType, ref.docId);
  return writeCrdtLocalState(ref.projectId, ref.docType, ref.docId, {
    headSeq,
    stateBase64: encodeStateFor(key, doc, ref),
    updatedAt: new Date().toISOString(),
  });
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
    storeState(ref, doc, getCrdtHeadSeq(projectId, docType, docId));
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

export function resetCrdtStoreForTests(): void {
  for (const stops of observerStops.values()) for (const stop of [...stops]) stop();
  observerStops.clear();
  registry.clear();
  changed.clear();
  mergeOnWrite.clear();
  outboxChain = Promise.resolve();
}
