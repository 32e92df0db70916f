// What the page reads of a project, through the data functions.
import {
  dbGetCanvas,
  dbGetChapters,
  dbGetCodexEntries,
  dbGetSceneTextMapForProject,
  dbGetScenesByProject,
  dbGetWritingSessions,
} from '@/data/functions';
import type { LocalCanvasNode, LocalChapter, LocalCodexEntry, LocalScene, WritingSession } from '@/data/functions/types';
import type { SceneText } from '../analysis/textAnalysis';

export interface ProjectInputs {
  projectId: string;
  chapters: LocalChapter[];
  scenes: LocalScene[];
  sessions: WritingSession[];
  canvasNodes: LocalCanvasNode[];
  codexEntries: LocalCodexEntry[];
}

export async function loadProjectInputs(projectId: string): Promise<ProjectInputs> {
  const [chapters, scenes, sessions, canvas, codexEntries] = await Promise.all([
    dbGetChapters(projectId),
    dbGetScenesByProject(projectId),
    dbGetWritingSessions(projectId),
    dbGetCanvas(projectId),
    dbGetCodexEntries(projectId),
  ]);
  return { projectId, chapters, scenes, sessions, canvasNodes: canvas.nodes, codexEntries };
}

/**
 * Every scene's stored text with its id, chapter by chapter and within a
 * chapter in scene-list order: the order the project's texts are read in
 * everywhere, kept with the ids so a figure can lead back to its scene.
 */
export async function loadSceneTexts(projectId: string, chapters: readonly LocalChapter[], scenes: readonly LocalScene[]): Promise<SceneText[]> {
  const texts = await dbGetSceneTextMapForProject(projectId);
  const byChapter = new Map<string, LocalScene[]>();
  for (const scene of scenes) byChapter.set(scene.chapterId, [...(byChapter.get(scene.chapterId) ?? []), scene]);
  return chapters.flatMap((chapter) =>
    (byChapter.get(chapter.id) ?? []).flatMap((scene) => (texts[scene.id] ? [{ sceneId: scene.id, content: texts[scene.id] }] : [])),
  );
}
