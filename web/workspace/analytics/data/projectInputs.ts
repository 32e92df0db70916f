// What the page reads of a project, through the data functions.
import {
  dbGetCanvas,
  dbGetChapters,
  dbGetCodexEntries,
  dbGetSceneTextMapForProject,
  dbGetScenesByProject,
  dbGetWritingSessions,
} from '@/data/functions';
import type { LocalChapter, LocalScene, WritingSession } from '@/data/functions/types';
import type { SceneText } from '../analysis/textAnalysis';
import { noteWords } from '../model/structure';

export interface ProjectInputs {
  projectId: string;
  chapters: LocalChapter[];
  scenes: LocalScene[];
  sessions: WritingSession[];
  /** Words of the canvas and codex notes: only the word gate reads them. */
  noteWords: number;
}

export async function loadProjectInputs(projectId: string): Promise<ProjectInputs> {
  const [chapters, scenes, sessions, canvas, codexEntries] = await Promise.all([
    dbGetChapters(projectId),
    dbGetScenesByProject(projectId),
    dbGetWritingSessions(projectId),
    dbGetCanvas(projectId),
    dbGetCodexEntries(projectId),
  ]);
  return { projectId, chapters, scenes, sessions, noteWords: noteWords(canvas.nodes, codexEntries) };
}

/**
 * Every scene's stored text with its id, chapter by chapter and within a
 * chapter in scene-list order: the order the project's texts are read in
 * everywhere, kept with the ids so a figure can lead back to its scene.
 */
export async function loadSceneTexts(projectId: string, chapters: readonly LocalChapter[], scenes: readonly LocalScene[]): Promise<SceneText[]> {
  const texts = await dbGetSceneTextMapForProject(projectId);
  const byChapter = new Map<string, LocalScene[]>();
  for (const scene of scenes) {
    const list = byChapter.get(scene.chapterId);
    if (list) list.push(scene);
    else byChapter.set(scene.chapterId, [scene]);
  }
  return chapters.flatMap((chapter) =>
    (byChapter.get(chapter.id) ?? []).flatMap((scene) => (texts[scene.id] ? [{ sceneId: scene.id, content: texts[scene.id] }] : [])),
  );
}

/** The same figures as before keep their objects, so nothing drawn from them is drawn again. */
export function keepUnchanged<T>(previous: T | null | undefined, next: T): T {
  return previous != null && JSON.stringify(previous) === JSON.stringify(next) ? previous : next;
}

export function keepUnchangedInputs(previous: ProjectInputs | null, next: ProjectInputs): ProjectInputs {
  if (!previous || previous.projectId !== next.projectId) return next;
  const kept = {
    ...next,
    chapters: keepUnchanged(previous.chapters, next.chapters),
    scenes: keepUnchanged(previous.scenes, next.scenes),
    sessions: keepUnchanged(previous.sessions, next.sessions),
  };
  return kept.chapters === previous.chapters && kept.scenes === previous.scenes && kept.sessions === previous.sessions && kept.noteWords === previous.noteWords
    ? previous
    : kept;
}
