// Everything that belongs to one project, taken out of the in-memory domains
// and the CRDT store. A deleted project's records are removed outright, its
// comments and categories too: a soft delete would only keep rows that no
// page can reach and the statistics would keep counting its sessions.
import { removeWhere, state, type DomainName } from './context';
import type { CrdtStore } from './crdtStore';

export interface ProjectRemoval {
  domains: DomainName[];
  patterns: string[];
  sceneIds: string[];
  canvasIds: string[];
}

export function removeProjectRecords(projectId: string): ProjectRemoval {
  const domains: DomainName[] = [];
  const patterns = new Set<string>();
  const drop = <T>(domain: DomainName, list: T[], test: (item: T) => boolean, ...invalidates: string[]) => {
    if (removeWhere(list, test) === 0) return;
    if (!domains.includes(domain)) domains.push(domain);
    for (const pattern of invalidates) patterns.add(pattern);
  };
  const own = (record: { projectId?: string }) => record.projectId === projectId;

  const chapterIds = new Set(state.chapters.filter(own).map((c) => c.id));
  const sceneIds = state.scenes.filter((s) => chapterIds.has(s.chapterId)).map((s) => s.id);
  const scenes = new Set(sceneIds);
  const canvasIds = state.canvas.canvases.filter(own).map((c) => c.id);

  // The project and its structure are always reported, as they always were.
  removeWhere(state.projects, (p) => p.id === projectId);
  removeWhere(state.chapters, own);
  removeWhere(state.scenes, (s) => scenes.has(s.id));
  for (const sceneId of sceneIds) state.sceneRecords.delete(sceneId);
  removeWhere(state.codex, own);
  removeWhere(state.customTypes, own);
  removeWhere(state.canvas.nodes, own);
  removeWhere(state.canvas.edges, own);
  removeWhere(state.canvas.canvases, own);
  domains.push('projects', 'chapters', 'scenes', 'scene-records', 'codex', 'canvas', 'codex-custom-types');
  for (const pattern of ['stats:*', 'chapters:*', 'scenes:*', 'codex:*', 'codex-custom-types:*', 'canvas:*']) patterns.add(pattern);

  drop('acts', state.acts, own);
  drop('timeline', state.timeline.rows, own, 'timeline:*');
  drop('timeline', state.timeline.placements, (p) => own(p) || scenes.has(p.sceneId), 'timeline:*');
  drop('sessions', state.sessions, own, 'stats:*');
  drop('fingerprints', state.fingerprints, own);
  drop('scene-snapshots', state.snapshots, (s) => scenes.has(s.sceneId));
  drop('writing-plans', state.plans, own);
  drop('comments', state.comments, (c) => own(c) || scenes.has(c.sceneId), 'comments:*');
  drop('comment-categories', state.categories, own);
  state.ensuredCategoryProjects.delete(projectId);

  return { domains, patterns: [...patterns], sceneIds, canvasIds };
}

/**
 * Drops the project's documents from this window's CRDT store, so no pending
 * change of theirs is uploaded or written back after the delete.
 */
export function forgetProjectDocs(
  store: CrdtStore,
  projectId: string,
  removal: Pick<ProjectRemoval, 'sceneIds' | 'canvasIds'>,
): void {
  store.dropSceneCrdtDocs(projectId, removal.sceneIds);
  const others = [
    ['codex', 'codex'],
    ['timeline', 'timeline'],
    ...removal.canvasIds.map((id) => ['canvas', id] as const),
  ] as const;
  for (const [docType, docId] of others) {
    store.forgetCrdtDoc(projectId, docType, docId);
    store.clearCrdtChangedMark(projectId, docType, docId);
  }
}
