// A novel made on the phone: the desktop's create-with-structure (one
// chapter, one scene), then put into the store and opened.
import { dbCreateChapter, dbCreateProject, dbCreateScene, dbDeleteProject } from '../../../data/functions';
import type { LocalProject } from '../../../data/functions/types';
import { makeUuid } from '../../../data/ids';
import { useAppStore } from '../../../shell/store';
import { createProjectWithStructure, type StructureWriter } from '../../dashboard/actions/createWithStructure';
import { freshProjectRecord } from '../../dashboard/model/freshProject';
import { plannedStructure } from '../../dashboard/model/templates';

const writer: StructureWriter = { createProject: dbCreateProject, createChapter: dbCreateChapter, createScene: dbCreateScene, deleteProject: dbDeleteProject };

export interface NewNovel {
  title: string;
  genre: string;
  goal: number;
}

export async function createNovel(form: NewNovel, fallbackTitle: string, now = new Date()): Promise<LocalProject> {
  const record = freshProjectRecord({ id: makeUuid(), title: form.title.trim() || fallbackTitle, genre: form.genre, emoji: '📖', cover: '', goal: form.goal }, now);
  const created = await createProjectWithStructure(writer, record, plannedStructure(null, { chapterTitle: 'Chapter 1', sceneTitle: 'Scene 1' }));
  const { projects } = useAppStore.getState();
  projects.addProject(created.project);
  projects.setActiveProject(created.project.id);
  projects.setChapters([]);
  projects.setScenes([]);
  created.chapters.forEach(projects.addChapter);
  created.scenes.forEach(projects.addScene);
  projects.setActiveScene(created.firstScene?.id ?? null);
  return created.project;
}

/** Opens a novel: it becomes the active project, its first scene the active scene when none is. */
export function selectNovel(id: string): void {
  const { projects } = useAppStore.getState();
  if (projects.activeProjectId !== id) projects.setActiveProject(id);
}
