// Writes a scene's text to storage: the record through the data functions,
// then the persistence flush. Only a flush that succeeded counts as saved.
import { countWords, pmNodePlainText } from '../core';
import { dbSaveScene, dbSaveSceneSnapshot, dbGetSceneRecord } from '../../../data/functions';
import { dataEngine } from '../../../data/functions/context';
import logger from '../../../shell/logger';
import type { PendingSceneChange } from './saveController';

/** Every third save of a scene adds a history version, counted per page instance. */
export const SNAPSHOT_EVERY = 3;

export interface SceneWriterDeps {
  save?: typeof dbSaveScene;
  flush?: () => Promise<{ ok: boolean; error?: string }>;
  snapshot?: typeof dbSaveSceneSnapshot;
  /** History versions of the plain path; the CRDT path keeps its own (scene history). */
  withSnapshots: () => boolean;
}

export function createSceneWriter(deps: SceneWriterDeps) {
  const save = deps.save ?? dbSaveScene;
  // The engine the data functions write through (the window's own).
  const flush = deps.flush ?? (() => dataEngine().persistenceFlushSync());
  const snapshot = deps.snapshot ?? dbSaveSceneSnapshot;
  const saves = new Map<string, number>();

  return async function writeScene(change: PendingSceneChange): Promise<boolean> {
    const content = JSON.stringify(change.doc.toJSON());
    const wordCount = countWords(pmNodePlainText(change.doc));
    const stored = dbGetSceneRecord(change.sceneId);
    try {
      await save({
        ...(stored ?? {}),
        id: change.sceneId,
        title: change.title,
        content,
        wordCount,
        updatedAt: new Date().toISOString(),
      });
    } catch (error) {
      logger.error(`[editor] scene save failed: ${String(error)}`, 'editor');
      return false;
    }
    const count = (saves.get(change.sceneId) ?? 0) + 1;
    saves.set(change.sceneId, count);
    if (count % SNAPSHOT_EVERY === 0 && deps.withSnapshots()) {
      try {
        await snapshot({ sceneId: change.sceneId, contentJson: content, wordCount });
      } catch (error) {
        logger.warn(`[editor] automatic version failed: ${String(error)}`, 'editor');
      }
    }
    const result = await flush();
    if (!result.ok) logger.error(`[editor] scene text not stored: ${result.error ?? 'flush failed'}`, 'editor');
    return result.ok;
  };
}
