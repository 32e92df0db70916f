// A small project for the page's tests: one chapter with scenes A and B, one
// of them holding stored text, opened in the editor with A active.
import * as db from '../../../data/functions';
import type { PersistenceEngine } from '../../../data/persistence';
import { useAppStore } from '../../../shell/store';
import { comparableDocText, parseSceneContent } from '../core';

export const storedText = (sceneId: string) => comparableDocText(parseSceneContent(db.dbGetSceneRecord(sceneId)?.content));

export async function openTwoSceneProject(engine: PersistenceEngine, stored: { scene: 'a' | 'b'; text: string }) {
  const p = await db.dbCreateProject({ id: 'p1', title: 'Book', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '' });
  const chapter = await db.dbCreateChapter(p.id, 'One');
  const a = await db.dbCreateScene(chapter.id, 'A');
  const b = await db.dbCreateScene(chapter.id, 'B');
  const target = stored.scene === 'a' ? a : b;
  await db.dbSaveScene({
    id: target.id,
    title: stored.scene.toUpperCase(),
    wordCount: 2,
    updatedAt: '',
    content: JSON.stringify({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: stored.text }] }] }),
  });
  engine.flushNow();
  const { projects, ui } = useAppStore.getState();
  projects.setProjects([p]);
  projects.setActiveProject(p.id);
  projects.setChapters([chapter]);
  projects.setScenes([a, b]);
  projects.setActiveScene(a.id);
  ui.setPage('editor');
  return { a, b };
}
