// A project is made in many writes (the record, then each chapter and scene).
// If one of them fails, what was already written is taken back, so the
// library never holds a project with half its structure.
import type { LocalChapter, LocalProject, LocalScene } from '@/data/functions/types';
import type { PlannedChapter } from '../model/templates';

export interface StructureWriter {
  createProject(project: LocalProject): Promise<LocalProject>;
  createChapter(projectId: string, title: string): Promise<LocalChapter>;
  createScene(
    chapterId: string,
    title: string,
    options: { synopsis?: string; act?: number; order?: number },
  ): Promise<LocalScene>;
  /** Removes the project with its chapters and scenes; unknown ids do nothing. */
  deleteProject(projectId: string): Promise<void>;
}

export interface CreatedProject {
  project: LocalProject;
  chapters: LocalChapter[];
  scenes: LocalScene[];
  firstScene: LocalScene | null;
}

export class ProjectCreateError extends Error {
  constructor(readonly cause: unknown, readonly rolledBack: boolean) {
    super(`project create failed: ${cause instanceof Error ? cause.message : String(cause)}`);
    this.name = 'ProjectCreateError';
  }
}

export async function createProjectWithStructure(
  writer: StructureWriter,
  record: LocalProject,
  plan: readonly PlannedChapter[],
): Promise<CreatedProject> {
  const chapters: LocalChapter[] = [];
  const scenes: LocalScene[] = [];
  try {
    const project = await writer.createProject(record);
    for (const planned of plan) {
      const chapter = await writer.createChapter(project.id, planned.title);
      chapters.push(chapter);
      for (const scene of planned.scenes) {
        const options: { synopsis?: string; act?: number; order?: number } = { act: scene.act };
        if (scene.synopsis !== undefined) options.synopsis = scene.synopsis;
        if (scene.order !== undefined) options.order = scene.order;
        scenes.push(await writer.createScene(chapter.id, scene.title, options));
      }
    }
    return { project, chapters, scenes, firstScene: scenes[0] ?? null };
  } catch (error) {
    let rolledBack = true;
    try {
      await writer.deleteProject(record.id);
    } catch {
      rolledBack = false;
    }
    throw new ProjectCreateError(error, rolledBack);
  }
}
