// The CRDT store brings Yjs with it. The start of a window never needs it, so
// the data functions that drop documents load it when they run; the editor
// has it by then anyway.
export type CrdtStore = typeof import('../crdt/store');

export function loadCrdtStore(): Promise<CrdtStore> {
  return import('../crdt/store');
}
