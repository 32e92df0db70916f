// Writes everything the window holds unwritten: the editor's pending text
// first (so the flush that follows carries it), then every dirty domain. The
// save shortcut, the Retry buttons and the close guard all use this.
import { dataEngine } from '../../data/functions/context';
import { loadCrdtStore } from '../../data/functions/crdtStore';
import { getPersistenceProblem, type FlushResult } from '../../data/persistence';
import { flushPendingSceneSave } from './pendingSaves';

export async function saveEverythingNow(): Promise<FlushResult> {
  // CRDT documents whose states could not be stored are written again first.
  (await loadCrdtStore()).retryFailedCrdtWrites();
  const textsSaved = await flushPendingSceneSave();
  // The engine the data functions write through (the window's own).
  const result = await dataEngine().persistenceFlushSync();
  if (!result.ok) return result;
  if (!textsSaved) return { ...result, ok: false, error: getPersistenceProblem() ?? 'the open text could not be saved' };
  // A CRDT document whose state could not be stored still holds the window's only copy.
  const problem = getPersistenceProblem();
  return problem ? { ...result, ok: false, error: problem } : result;
}
