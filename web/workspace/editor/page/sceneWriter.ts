// Writes a scene's text to storage: the record through the data functions,
// then the persistence flush. Only a flush that succeeded counts as saved. A
// change of the title alone writes the title only.
import { countWords, pmNodePlainText, reseedSceneCrdtDocIfLonger } from '../core';
import { dbPruneSceneSnapshots, dbSaveScene, dbSaveSceneSnapshot, dbGetSceneRecord, dbUpdateSceneTitle, SCENE_SNAPSHOTS_KEPT } from '../../../data/functions';
import { dataEngine } from '../../../data/functions/context';
import logger from '../../../platform/logger';
import type { PendingSceneChange, SceneTextChange, SceneTitleChange } from './saveController';

/** Every third save of a scene adds a history version, counted per page instance. */
export const SNAPSHOT_EVERY = 3;

type Flush = () => Promise<{ ok: boolean; error?: string }>;

export interface SceneWriterDeps {
  save?: typeof dbSaveScene;
  saveTitle?: typeof dbUpdateSceneTitle;
  flush?: () => Promise<{ ok: boolean; error?: string }>;
  snapshot?: typeof dbSaveSceneSnapshot;
  /** History versions of the plain path; the CRDT path keeps its own (scene history). */
  withSnapshots: () => boolean;
  /** Takes a history version in either store; in place of `snapshot` when given. */
  takeVersion?: TakeVersion;
}

export type TakeVersion = (change: SceneTextChange, version: { contentJson: string; wordCount: number; label?: string }) => Promise<unknown>;

/** The engine the data functions write through (the window's own). */
const engineFlush: Flush = () => dataEngine().persistenceFlushSync();

async function writeTitle(change: SceneTitleChange, saveTitle: typeof dbUpdateSceneTitle, flush: Flush): Promise<boolean> {
  try {
    await saveTitle(change.sceneId, change.title);
  } catch (error) {
    logger.error(`[editor] scene title save failed: ${String(error)}`, 'editor');
    return false;
  }
  const result = await flush();
  if (!result.ok) logger.error(`[editor] scene title not stored: ${result.error ?? 'flush failed'}`, 'editor');
  return result.ok;
}

function storedForm(change: SceneTextChange) {
  return { content: JSON.stringify(change.doc.toJSON()), wordCount: countWords(pmNodePlainText(change.doc)) };
}

function recordOf(change: SceneTextChange, content: string, wordCount: number) {
  const { crdtClock: _earlier, ...stored } = dbGetSceneRecord(change.sceneId) ?? {};
  return {
    ...stored,
    id: change.sceneId,
    title: change.title,
    content,
    wordCount,
    updatedAt: new Date().toISOString(),
    // A clock left from an earlier CRDT session would describe another text.
    ...(change.crdtClock ? { crdtClock: change.crdtClock } : {}),
  };
}

export function createSceneWriter(deps: SceneWriterDeps) {
  const save = deps.save ?? dbSaveScene;
  const saveTitle = deps.saveTitle ?? dbUpdateSceneTitle;
  const flush = deps.flush ?? engineFlush;
  const snapshot = deps.snapshot ?? dbSaveSceneSnapshot;
  const saves = new Map<string, number>();

  return async function writeScene(change: PendingSceneChange): Promise<boolean> {
    if (change.doc === null) return writeTitle(change, saveTitle, flush);
    const { content, wordCount } = storedForm(change);
    try {
      await save(recordOf(change, content, wordCount));
    } catch (error) {
      logger.error(`[editor] scene save failed: ${String(error)}`, 'editor');
      return false;
    }
    const count = (saves.get(change.sceneId) ?? 0) + 1;
    saves.set(change.sceneId, count);
    if (count % SNAPSHOT_EVERY === 0 && (deps.takeVersion || deps.withSnapshots())) {
      try {
        if (deps.takeVersion) await deps.takeVersion(change, { contentJson: content, wordCount });
        else await snapshot({ sceneId: change.sceneId, contentJson: content, wordCount });
      } catch (error) {
        logger.warn(`[editor] automatic version failed: ${String(error)}`, 'editor');
      }
    }
    const result = await flush();
    if (!result.ok) logger.error(`[editor] scene text not stored: ${result.error ?? 'flush failed'}`, 'editor');
    return result.ok;
  };
}

export interface ManualSceneWriterDeps {
  crdt: boolean;
  /** The history label of a manual save on the plain path ("Manual save"). */
  manualLabel: () => string;
  save?: typeof dbSaveScene;
  flush?: Flush;
  snapshot?: typeof dbSaveSceneSnapshot;
  prune?: typeof dbPruneSceneSnapshots;
  reseed?: typeof reseedSceneCrdtDocIfLonger;
  /** Takes the "Manual save" version in either store; without it only the plain path keeps one. */
  takeVersion?: TakeVersion;
}

/**
 * The save shortcut's writer. With CRDT sync on, the record is mirrored and
 * the document is reseeded from it only when it is absent or empty; on the
 * plain path every manual save adds a "Manual save" history version. Either
 * way it counts as saved only once the flush reached storage.
 */
export function createManualSceneWriter(deps: ManualSceneWriterDeps) {
  const save = deps.save ?? dbSaveScene;
  const flush = deps.flush ?? engineFlush;
  const snapshot = deps.snapshot ?? dbSaveSceneSnapshot;
  const prune = deps.prune ?? dbPruneSceneSnapshots;
  const reseed = deps.reseed ?? reseedSceneCrdtDocIfLonger;
  const failure = deps.crdt ? '[editor] Ctrl+S CRDT mirror save failed' : '[editor] Ctrl+S save failed';

  return async function writeManually(change: SceneTextChange): Promise<boolean> {
    const { content, wordCount } = storedForm(change);
    try {
      await save(recordOf(change, content, wordCount));
      if (deps.crdt) reseed(change.projectId, change.sceneId, content);
      if (deps.takeVersion) {
        await deps.takeVersion(change, { contentJson: content, wordCount, label: deps.manualLabel() });
      } else if (!deps.crdt) {
        await snapshot({ sceneId: change.sceneId, contentJson: content, wordCount, label: deps.manualLabel() });
        await prune(change.sceneId, SCENE_SNAPSHOTS_KEPT);
      }
      const result = await flush();
      if (!result.ok) throw new Error(result.error ?? 'flush failed');
      return true;
    } catch (error) {
      logger.error(`${failure}: ${error instanceof Error ? error.message : String(error)}`, 'editor');
      return false;
    }
  };
}
