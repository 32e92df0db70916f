// Local updates waiting to be sent for cloud-linked projects. The sync client
// reads the list and removes what the server accepted.
import { storeWritesHeld } from '../persistence/restoreGate';
import { clearPersistenceFault, reportPersistenceFault } from '../persistence/status';
import type { CrdtDocType } from '../events';

export const CRDT_OUTBOX_KEY = 'qs_crdt_outbox_v1';
export const CRDT_OUTBOX_FAULT = 'crdt-outbox';

export interface CrdtOutboxEntry {
  projectId: string;
  cloudProjectId: string;
  docType: CrdtDocType;
  docId: string;
  updateBase64: string;
  sha256: string;
  sizeBytes: number;
  id: string;
  createdAt: string;
}

export function readCrdtOutbox(): CrdtOutboxEntry[] {
  try {
    const value = JSON.parse(localStorage.getItem(CRDT_OUTBOX_KEY) ?? '[]') as unknown;
    return Array.isArray(value) ? (value as CrdtOutboxEntry[]) : [];
  } catch {
    return [];
  }
}

function writeOutbox(entries: CrdtOutboxEntry[]): void {
  // Changes made before a restore are not sent on after it.
  if (storeWritesHeld()) return;
  try {
    localStorage.setItem(CRDT_OUTBOX_KEY, JSON.stringify(entries));
    clearPersistenceFault(CRDT_OUTBOX_FAULT);
  } catch (error) {
    reportPersistenceFault(CRDT_OUTBOX_FAULT, error);
  }
}

export function appendCrdtOutboxEntry(entry: CrdtOutboxEntry): void {
  writeOutbox([...readCrdtOutbox(), entry]);
}

export function removeCrdtOutboxEntries(ids: ReadonlySet<string>): void {
  if (ids.size === 0) return;
  writeOutbox(readCrdtOutbox().filter((entry) => !ids.has(entry.id)));
}
