// The data functions this page uses, in one place. `purgeProjectRemains`
// is a stop-gap: the shared `dbDeleteProject` removes the project's structure,
// codex, canvases and timeline, but not its sessions, comments, snapshots,
// fingerprints, plans or CRDT states, which would otherwise linger (and the
// sessions would keep counting in the statistics).
import { dropSceneCrdtDocs, forgetCrdtDoc } from '@/data/crdt';
import { changed, removeWhere, state, type DomainName } from '@/data/functions/context';
import { ensureStarted } from '@/data/functions/startup';
import { purgeProjectStorage } from './actions/purgeProjectStorage';

export {
  dbCreateProject,
  dbDeleteProject,
  dbGetProjects,
  dbGetStats,
  dbGetWritingSessions,
  dbUpdateProject,
} from '@/data/functions/projects';
export { dbCreateChapter, dbGetAllChapters, dbGetChapters } from '@/data/functions/structure';
export { dbCreateScene, dbGetAllScenes, dbGetScenesByProject } from '@/data/functions/scenes';

/**
 * Removes whatever of the project `dbDeleteProject` leaves behind. Run it
 * after that call, with the scene ids the project had before it.
 */
export function purgeProjectRemains(projectId: string, sceneIds: readonly string[]): void {
  ensureStarted();
  const scenes = new Set(sceneIds);
  const marks: DomainName[] = [];
  const drop = <T>(domain: DomainName, list: T[], test: (item: T) => boolean) => {
    if (removeWhere(list, test) > 0) marks.push(domain);
  };
  drop('sessions', state.sessions, (s) => s.projectId === projectId);
  drop('comments', state.comments, (c) => c.projectId === projectId || scenes.has(c.sceneId));
  drop('comment-categories', state.categories, (c) => c.projectId === projectId);
  drop('scene-snapshots', state.snapshots, (s) => scenes.has(s.sceneId));
  drop('fingerprints', state.fingerprints, (f) => f.projectId === projectId);
  drop('writing-plans', state.plans, (p) => p.projectId === projectId);
  state.ensuredCategoryProjects.delete(projectId);
  if (marks.length > 0) changed(marks, ['stats:*', 'comments:*']);

  dropSceneCrdtDocs(projectId, [...scenes]);
  forgetCrdtDoc(projectId, 'codex', 'codex');
  forgetCrdtDoc(projectId, 'timeline', 'timeline');
  for (const canvas of state.canvas.canvases) if (canvas.projectId === projectId) forgetCrdtDoc(projectId, 'canvas', canvas.id);
  purgeProjectStorage(localStorage, projectId);
}
