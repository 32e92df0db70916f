// Finding and mending records that lost their parents. Repair never deletes
// a record holding the writer's words: orphans move to a project "Recovered",
// and a safety backup is taken before anything changes.
import { appEvents } from '../events';
import { changed, EMPTY_SCENE_CONTENT, nowIso, removeWhere, state, type DomainName } from './context';
import { takeSafetyBackup } from './safetyBackup';
import { emptySceneRecord } from './scenes';
import { scenePlainText } from './sceneText';
import { ensureStarted } from './startup';
import type { LocalChapter, LocalProject, SceneRecord } from './types';

export interface IntegrityReport {
  orphanedChapters: string[];
  orphanedScenes: string[];
  orphanedEdges: string[];
  orphanedSceneRecords: string[];
  missingSceneRecords: string[];
}

export const RECOVERY_PROJECT_ID = 'recovered';
export const RECOVERY_CHAPTER_ID = 'recovered-scenes';

export async function dbIntegrityCheck(): Promise<IntegrityReport> {
  ensureStarted();
  const projectIds = new Set(state.projects.map((p) => p.id));
  const chapterIds = new Set(state.chapters.map((c) => c.id));
  const sceneIds = new Set(state.scenes.map((s) => s.id));
  const nodeIds = new Set(state.canvas.nodes.map((n) => n.id));
  return {
    orphanedChapters: state.chapters.filter((c) => !projectIds.has(c.projectId)).map((c) => c.id),
    orphanedScenes: state.scenes.filter((s) => !chapterIds.has(s.chapterId)).map((s) => s.id),
    orphanedEdges: state.canvas.edges.filter((e) => !nodeIds.has(e.source) || !nodeIds.has(e.target)).map((e) => e.id),
    orphanedSceneRecords: [...state.sceneRecords.keys()].filter((id) => !sceneIds.has(id)),
    missingSceneRecords: state.scenes.filter((s) => !state.sceneRecords.has(s.id)).map((s) => s.id),
  };
}

/** Text the writer would miss: any words, or stored content that is not a document at all. */
export function holdsText(record: Pick<SceneRecord, 'content'>): boolean {
  const content = record.content ?? '';
  if (content.trim() === '' || content === EMPTY_SCENE_CONTENT) return false;
  try {
    JSON.parse(content);
  } catch {
    return true;
  }
  return scenePlainText(content).trim() !== '';
}

function recoveryProject(): { project: LocalProject; created: boolean } {
  const existing = state.projects.find((p) => p.id === RECOVERY_PROJECT_ID);
  if (existing) return { project: existing, created: false };
  const project: LocalProject = {
    id: RECOVERY_PROJECT_ID,
    title: 'Recovered',
    genre: '',
    emoji: '🩹',
    cover: '',
    coverPosition: 50,
    words: 0,
    chapters: 0,
    progress: 0,
    updatedAt: nowIso(),
  };
  state.projects.push(project);
  return { project, created: true };
}

function recoveryChapter(projectId: string): LocalChapter {
  const existing = state.chapters.find((c) => c.id === RECOVERY_CHAPTER_ID && c.projectId === projectId);
  if (existing) return existing;
  const order = Math.max(0, ...state.chapters.filter((c) => c.projectId === projectId).map((c) => c.order)) + 1;
  const chapter: LocalChapter = { id: RECOVERY_CHAPTER_ID, projectId, title: 'Recovered scenes', order, updatedAt: nowIso() };
  state.chapters.push(chapter);
  return chapter;
}

const isClean = (r: IntegrityReport) => Object.values(r).every((list) => list.length === 0);

/**
 * Returns the report found before repairing. One run is one pass. Throws,
 * changing nothing, when no safety backup could be taken.
 */
export async function dbRepairIntegrity(): Promise<IntegrityReport> {
  const report = await dbIntegrityCheck();
  if (isClean(report)) return report;
  await takeSafetyBackup('repair');

  // The check may be stale after the backup's await; work from memory as it is now.
  const projectIds = new Set(state.projects.map((p) => p.id));
  const chapterIds = new Set(state.chapters.map((c) => c.id));
  const nodeIds = new Set(state.canvas.nodes.map((n) => n.id));
  const marks = new Set<DomainName>();
  let recovery: { project: LocalProject; created: boolean } | null = null;
  const recover = () => (recovery ??= recoveryProject());

  for (const chapter of state.chapters) {
    if (projectIds.has(chapter.projectId)) continue;
    chapter.projectId = recover().project.id;
    marks.add('chapters');
  }
  const homeless = state.scenes.filter((s) => !chapterIds.has(s.chapterId));
  const orphanRecords = [...state.sceneRecords.values()].filter((r) => !state.scenes.some((s) => s.id === r.id));
  const withText = orphanRecords.filter(holdsText);
  if (homeless.length > 0 || withText.length > 0) {
    const chapter = recoveryChapter(recover().project.id);
    marks.add('chapters');
    // Replaced, not changed in place: the engine finds the changed scenes by identity.
    const moved = new Set(homeless);
    state.scenes = state.scenes.map((scene) => (moved.has(scene) ? { ...scene, chapterId: chapter.id } : scene));
    for (const record of withText) {
      state.scenes.push({
        id: record.id,
        chapterId: chapter.id,
        title: record.title || 'Recovered scene',
        status: 'draft',
        wordCount: Number(record.wordCount) || 0,
        pov: '',
        act: 1,
        tags: [],
        tension: 20,
        synopsis: '',
      });
    }
    marks.add('scenes');
  }
  for (const record of orphanRecords) {
    if (withText.includes(record)) continue;
    state.sceneRecords.delete(record.id);
    marks.add('scene-records');
  }
  if (removeWhere(state.canvas.edges, (e) => !nodeIds.has(e.source) || !nodeIds.has(e.target)) > 0) marks.add('canvas');
  for (const scene of state.scenes) {
    if (state.sceneRecords.has(scene.id)) continue;
    state.sceneRecords.set(scene.id, { ...emptySceneRecord(scene), wordCount: 0 });
    marks.add('scene-records');
  }

  const recovered = recovery as { project: LocalProject; created: boolean } | null;
  if (recovered?.created) marks.add('projects');
  if (marks.size > 0) changed([...marks], ['chapters:*', 'scenes:*', 'canvas:*', 'stats:*']);
  if (recovered?.created) appEvents.emit('project:created', { projectId: recovered.project.id });
  return report;
}
