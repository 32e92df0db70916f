// The words, chapter count and progress a project record carries are written
// once at creation (and by imports); the manuscript moves on without them. The
// dashboard therefore derives them from the project's real chapters and scenes.

import { clampPercent } from '@/ui/kit/percent';

export interface ProjectLike {
  id: string;
  progress?: number;
  goal?: number;
}

export interface ChapterLike {
  id: string;
  projectId: string;
}

export interface SceneLike {
  chapterId: string;
  wordCount: number;
}

export interface ProjectFigures {
  words: number;
  chapters: number;
  /** 0..100, whole. */
  progress: number;
}

/** Share of the word goal reached; without a goal, the record's own progress. */
export function progressPercent(words: number, goal: number | undefined, storedProgress: number | undefined): number {
  if (typeof goal === 'number' && goal > 0) return Math.min(100, Math.round((words / goal) * 100));
  return Math.round(clampPercent(storedProgress));
}

export function deriveProjectFigures(
  project: ProjectLike,
  allChapters: readonly ChapterLike[],
  allScenes: readonly SceneLike[],
): ProjectFigures {
  const chapterIds = new Set(allChapters.filter((c) => c.projectId === project.id).map((c) => c.id));
  let words = 0;
  for (const scene of allScenes) {
    if (chapterIds.has(scene.chapterId) && Number.isFinite(scene.wordCount)) words += Math.max(0, scene.wordCount);
  }
  return { words, chapters: chapterIds.size, progress: progressPercent(words, project.goal, project.progress) };
}

/** Figures of every project in one pass over the chapter and scene lists. */
export function deriveAllProjectFigures(
  projects: readonly ProjectLike[],
  allChapters: readonly ChapterLike[],
  allScenes: readonly SceneLike[],
): Map<string, ProjectFigures> {
  const projectOfChapter = new Map<string, string>();
  const chapterCount = new Map<string, number>();
  for (const chapter of allChapters) {
    projectOfChapter.set(chapter.id, chapter.projectId);
    chapterCount.set(chapter.projectId, (chapterCount.get(chapter.projectId) ?? 0) + 1);
  }
  const wordCount = new Map<string, number>();
  for (const scene of allScenes) {
    const projectId = projectOfChapter.get(scene.chapterId);
    if (projectId === undefined || !Number.isFinite(scene.wordCount)) continue;
    wordCount.set(projectId, (wordCount.get(projectId) ?? 0) + Math.max(0, scene.wordCount));
  }
  const figures = new Map<string, ProjectFigures>();
  for (const project of projects) {
    const words = wordCount.get(project.id) ?? 0;
    figures.set(project.id, {
      words,
      chapters: chapterCount.get(project.id) ?? 0,
      progress: progressPercent(words, project.goal, project.progress),
    });
  }
  return figures;
}
