// One save status for the whole window: the persistence engine's (every
// domain, every CRDT document) joined with the editor's (text typed but not yet
// handed to the data layer, or a write of it that failed). The top bar and the
// editor both show this one, so they never disagree.
import { useSyncExternalStore } from 'react';
import { getPersistenceStatus, subscribePersistenceStatus, type PersistenceStatus } from '../../data/persistence';
import { keepWindowState } from '../../platform/windowState';

export type SaveState = PersistenceStatus;

// A failure outweighs everything; text not yet handed over outweighs a write under way.
const WEIGHT: Record<SaveState, number> = { saved: 0, saving: 1, dirty: 2, error: 3 };

export function combineSaveStates(...states: SaveState[]): SaveState {
  return states.reduce((worst, state) => (WEIGHT[state] > WEIGHT[worst] ? state : worst), 'saved' as SaveState);
}

let editorState: SaveState = 'saved';
const editorListeners = new Set<() => void>();

/** The editor tells the frame where its own text stands. */
export function publishEditorSaveState(state: SaveState): void {
  if (state === editorState) return;
  editorState = state;
  for (const listener of [...editorListeners]) listener();
}

export function currentSaveState(): SaveState {
  return combineSaveStates(getPersistenceStatus(), editorState);
}

export function subscribeEditorSaveState(listener: () => void): () => void {
  editorListeners.add(listener);
  return () => {
    editorListeners.delete(listener);
  };
}

export function subscribeSaveState(listener: () => void): () => void {
  const stopEngine = subscribePersistenceStatus(listener);
  const stopEditor = subscribeEditorSaveState(listener);
  return () => {
    stopEngine();
    stopEditor();
  };
}

export function useSaveState(): SaveState {
  return useSyncExternalStore(subscribeSaveState, currentSaveState, currentSaveState);
}

keepWindowState('editor save state', () => {
  editorState = 'saved';
});
