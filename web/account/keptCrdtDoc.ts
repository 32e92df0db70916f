// Project CRDT documents kept stored. The document store keeps a change only
// while someone observes the document, so every write runs under an
// observation: the pages' one while a page watches the document, else a short
// one of its own. Either way a change is stored (and queued for a cloud
// project) exactly once, never twice by two observers at the same time.
import type * as Y from 'yjs';
import { crdtDocKey, getCrdtDoc, observeCrdtDoc } from '../data/crdt';
import type { CrdtDocType } from '../data/events';
import { resolveCloudProjectId } from './services';
import { keepWindowState } from '../platform/windowState';

interface Keeper {
  doc: Y.Doc;
  cloudProjectId: string | null;
  stop: () => void;
  listeners: Set<() => void>;
}

interface DocRef {
  projectId: string;
  docType: CrdtDocType;
  docId: string;
}

const keepers = new Map<string, Keeper>();

const docOf = (ref: DocRef) => getCrdtDoc(ref.projectId, ref.docType, ref.docId);
const keyOf = (ref: DocRef) => crdtDocKey(ref.projectId, ref.docType, ref.docId);

function startKeeper(ref: DocRef, cloudProjectId: string | null, listeners: Set<() => void>): Keeper {
  const stop = observeCrdtDoc(ref.projectId, cloudProjectId, ref.docType, ref.docId, () => listeners.forEach((listener) => listener()));
  const keeper = { doc: docOf(ref), cloudProjectId, stop, listeners };
  keepers.set(keyOf(ref), keeper);
  return keeper;
}

/** A restore or import makes the store build the document afresh; the keeper follows it. */
function currentKeeper(ref: DocRef): Keeper | null {
  const keeper = keepers.get(keyOf(ref));
  if (!keeper || keeper.doc === docOf(ref)) return keeper ?? null;
  keeper.stop();
  return startKeeper(ref, keeper.cloudProjectId, keeper.listeners);
}

/** Runs one change of the document as one transaction, stored whether or not a page observes it. */
export function writeKeptCrdtDoc(projectId: string, docType: CrdtDocType, docId: string, change: (doc: Y.Doc) => void): void {
  const ref = { projectId, docType, docId };
  const keeper = currentKeeper(ref);
  const stopAfter = keeper ? null : observeCrdtDoc(projectId, resolveCloudProjectId(projectId), docType, docId);
  try {
    const doc = docOf(ref);
    doc.transact(() => change(doc));
  } finally {
    stopAfter?.();
  }
}

/** `onRemote` runs after every update from elsewhere; the stop function ends it. */
export function observeKeptCrdtDoc(projectId: string, cloudProjectId: string | null, docType: CrdtDocType, docId: string, onRemote: () => void): () => void {
  const ref = { projectId, docType, docId };
  let keeper = currentKeeper(ref);
  if (keeper && keeper.cloudProjectId !== cloudProjectId) {
    keeper.stop();
    keeper = startKeeper(ref, cloudProjectId, keeper.listeners);
  }
  keeper ??= startKeeper(ref, cloudProjectId, new Set());
  const listeners = keeper.listeners;
  listeners.add(onRemote);
  let stopped = false;
  return () => {
    if (stopped) return;
    stopped = true;
    listeners.delete(onRemote);
    const current = keepers.get(keyOf(ref));
    if (current && current.listeners.size === 0) {
      current.stop();
      keepers.delete(keyOf(ref));
    }
  };
}

keepWindowState('kept crdt docs', () => {
  for (const keeper of keepers.values()) keeper.stop();
  keepers.clear();
});
