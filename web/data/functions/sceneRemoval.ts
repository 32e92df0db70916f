// Everything that belongs to deleted scenes: the scene and its record, its
// history versions and timeline placement in memory; its CRDT document, its
// scene-history entries, unsent outbox entries and the "last scene" mark in
// local storage. Its comments are deleted the way comments always are (marked,
// and announced, so a synchronised project hears of it).
import logger from '../../platform/logger';
import { dbSoftDeleteComment } from './comments';
import { removeWhere, state, type DomainName } from './context';
import { CRDT_STATE_PREFIX, crdtLogDocKey } from '../crdt/localState';
import { loadCrdtStore } from './crdtStore';
import { forgetSceneStorage, windowStorage } from './projectStorage';
import { storageKeys } from '../storageKeys';

export interface SceneRemoval {
  domains: DomainName[];
  patterns: string[];
}

/** The project a scene belongs to, through its chapter; null for a scene whose chapter is gone. */
export function projectOfScene(sceneId: string): string | null {
  const scene = state.scenes.find((s) => s.id === sceneId);
  return state.chapters.find((c) => c.id === scene?.chapterId)?.projectId ?? null;
}

/** Takes the scenes out of memory; null when none of them was known. */
export function removeSceneRecords(sceneIds: readonly string[]): SceneRemoval | null {
  const ids = new Set(sceneIds);
  const removedScenes = removeWhere(state.scenes, (s) => ids.has(s.id));
  let removedRecords = 0;
  for (const id of ids) if (state.sceneRecords.delete(id)) removedRecords += 1;
  if (removedScenes === 0 && removedRecords === 0) return null;

  const domains: DomainName[] = ['scenes', 'scene-records'];
  const patterns = ['scenes:*', 'stats:*'];
  if (removeWhere(state.snapshots, (s) => ids.has(s.sceneId)) > 0) domains.push('scene-snapshots');
  if (removeWhere(state.timeline.placements, (p) => ids.has(p.sceneId)) > 0) {
    domains.push('timeline');
    patterns.push('timeline:*');
  }
  for (const comment of state.comments.filter((c) => ids.has(c.sceneId) && !c.deletedAt)) dbSoftDeleteComment(comment.id);
  return { domains, patterns };
}

/**
 * Drops the scenes' documents from this window's CRDT store (no pending change
 * of theirs is written back or uploaded) and their traces from local storage.
 */
export async function forgetSceneTraces(projectId: string | null, sceneIds: readonly string[]): Promise<void> {
  const storage = windowStorage();
  const crdtStore = await loadCrdtStore();
  const projects = projectId !== null ? [projectId] : storage ? projectsHoldingScenes(storage, sceneIds) : [];
  for (const project of projects) crdtStore.dropSceneCrdtDocs(project, sceneIds);
  // An outbox entry whose digest was still running is appended only now.
  await crdtStore.crdtOutboxSettled();
  if (!storage) return;
  for (const project of projects) {
    try {
      forgetSceneStorage(storage, project, sceneIds);
    } catch (error) {
      logger.warn('scene storage clean-up failed', 'data', { projectId: project, error });
    }
  }
}

/** For scenes whose chapter is gone: the projects under which a CRDT state of theirs is stored. */
function projectsHoldingScenes(storage: Storage, sceneIds: readonly string[]): string[] {
  const prefix = CRDT_STATE_PREFIX;
  const found = new Set<string>();
  for (const key of storageKeys(storage)) {
    if (!key.startsWith(prefix)) continue;
    const rest = crdtLogDocKey(key) ?? key.slice(prefix.length);
    for (const sceneId of sceneIds) {
      const tail = `:scene:${sceneId}`;
      if (rest.endsWith(tail) && rest.length > tail.length) found.add(rest.slice(0, -tail.length));
    }
  }
  return [...found];
}
