// A project's CRDT document of one kind (codex, timeline) kept stored. The
// document store keeps a change only while someone observes the document, so
// every write runs under an observation: the pages' one while a page watches
// the document, else a short one of its own. Either way a change is stored
// (and queued for a cloud project) exactly once.
import type * as Y from 'yjs';
import { resolveCloudProjectId } from '../../account';
import { getCrdtDoc, observeCrdtDoc } from '../../data/crdt';
import type { CrdtDocType } from '../../data/events';

interface Keeper {
  doc: Y.Doc;
  cloudProjectId: string | null;
  stop: () => void;
  listeners: Set<() => void>;
}

export interface KeptCrdtDocs {
  /** The project's document as the store hands it out now. */
  doc(projectId: string): Y.Doc;
  /** Runs one change of the document as one transaction. */
  write(projectId: string, change: (doc: Y.Doc) => void): void;
  /** `onRemote` runs after every update from elsewhere; the stop function ends it. */
  observe(projectId: string, cloudProjectId: string | null, onRemote: () => void): () => void;
  resetForTests(): void;
}

export function keptCrdtDocs(docType: CrdtDocType, docId: string): KeptCrdtDocs {
  const keepers = new Map<string, Keeper>();
  const docOf = (projectId: string) => getCrdtDoc(projectId, docType, docId);

  const startKeeper = (projectId: string, cloudProjectId: string | null, listeners: Set<() => void>): Keeper => {
    const stop = observeCrdtDoc(projectId, cloudProjectId, docType, docId, () => listeners.forEach((listener) => listener()));
    const keeper = { doc: docOf(projectId), cloudProjectId, stop, listeners };
    keepers.set(projectId, keeper);
    return keeper;
  };

  /** A restore or import makes the store build the document afresh; the keeper follows it. */
  const currentKeeper = (projectId: string): Keeper | null => {
    const keeper = keepers.get(projectId);
    if (!keeper || keeper.doc === docOf(projectId)) return keeper ?? null;
    keeper.stop();
    return startKeeper(projectId, keeper.cloudProjectId, keeper.listeners);
  };

  return {
    doc: docOf,
    write(projectId, change) {
      const keeper = currentKeeper(projectId);
      const stopAfter = keeper ? null : observeCrdtDoc(projectId, resolveCloudProjectId(projectId), docType, docId);
      try {
        const doc = docOf(projectId);
        doc.transact(() => change(doc));
      } finally {
        stopAfter?.();
      }
    },
    observe(projectId, cloudProjectId, onRemote) {
      let keeper = currentKeeper(projectId);
      if (keeper && keeper.cloudProjectId !== cloudProjectId) {
        keeper.stop();
        keeper = startKeeper(projectId, cloudProjectId, keeper.listeners);
      }
      keeper ??= startKeeper(projectId, cloudProjectId, new Set());
      const listeners = keeper.listeners;
      listeners.add(onRemote);
      let stopped = false;
      return () => {
        if (stopped) return;
        stopped = true;
        listeners.delete(onRemote);
        const current = keepers.get(projectId);
        if (current && current.listeners.size === 0) {
          current.stop();
          keepers.delete(projectId);
        }
      };
    },
    resetForTests() {
      for (const keeper of keepers.values()) keeper.stop();
      keepers.clear();
    },
  };
}
