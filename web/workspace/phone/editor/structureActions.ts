// Structure changes from the phone: stored through the data functions, then
// applied to the store, as the desktop structure tree does.
import { dbCreateChapter, dbCreateScene, dbDeleteChapter, dbDeleteScene, dbRenameChapter, dbUpdateScene, dbUpdateSceneTitle } from '../../../data/functions';
import type { LocalScene } from '../../../data/functions/types';
import { useAppStore } from '../../../shell/store';
import type { SceneStatus } from '../model/scenes';

const projects = () => useAppStore.getState().projects;

export async function addChapter(title: string): Promise<boolean> {
  const projectId = projects().activeProjectId;
  if (!projectId) return false;
  projects().addChapter(await dbCreateChapter(projectId, title));
  return true;
}

/** A new scene at the end of the chapter, made active. */
export async function addScene(chapterId: string, title: string, status: SceneStatus = 'idea'): Promise<LocalScene> {
  const order = projects().scenes.filter((s) => s.chapterId === chapterId).length;
  const scene = await dbCreateScene(chapterId, title, { status, pov: 'Narrator', act: 1, order });
  projects().addScene(scene);
  projects().setActiveScene(scene.id);
  return scene;
}

export async function renameScene(id: string, title: string): Promise<boolean> {
  const clean = title.trim();
  if (!clean) return false;
  await dbUpdateSceneTitle(id, clean);
  projects().updateScene(id, { title: clean });
  return true;
}

export async function setSceneStatus(id: string, status: SceneStatus): Promise<void> {
  await dbUpdateScene(id, { status });
  projects().updateScene(id, { status });
}

export async function deleteScene(id: string): Promise<void> {
  await dbDeleteScene(id);
  if (projects().activeSceneId === id) projects().setActiveScene(null);
  projects().removeScene(id);
}

export async function renameChapter(id: string, title: string): Promise<boolean> {
  const clean = title.trim();
  if (!clean) return false;
  await dbRenameChapter(id, clean);
  projects().renameChapter(id, clean);
  return true;
}

export async function deleteChapter(id: string): Promise<void> {
  await dbDeleteChapter(id);
  projects().removeChapter(id);
}
