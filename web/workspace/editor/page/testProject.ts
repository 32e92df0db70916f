// A small project for the page's tests: one chapter with scenes A and B, one
// of them holding stored text, opened in the editor with A active.
import { forgetWindowState } from '@/platform/windowState';
import * as db from '../../../data/functions';
import { startFreshWindow } from '../../../data/testing/freshWindow';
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

/**
 * Gives each test of the enclosing block a fresh window on the chosen save
 * path ("0" plain records, "1" CRDT), quiet logs, and cleans up after it.
 * Answers a getter for the window's persistence engine.
 */
export function freshWindowPerTest(sync: string): () => PersistenceEngine {
  let engine: PersistenceEngine;
  beforeEach(() => {
    vi.spyOn(console, 'info').mockImplementation(() => {});
    vi.spyOn(console, 'debug').mockImplementation(() => {});
    localStorage.clear();
    localStorage.setItem('qs_crdt_sync', sync);
    forgetWindowState('crdt store');
    engine = startFreshWindow();
  });
  afterEach(() => {
    engine.dispose();
    vi.restoreAllMocks();
  });
  return () => engine;
}

/**
 * How long a test waits for the page to reach a state (a scene loaded, a write
 * stored): a loaded machine can take seconds, and a test must not fail on that.
 */
export const UNTIL = { timeout: 20000 } as const;
/** The time a whole test on the page's road may take on a loaded machine. */
export const PAGE_TEST_MS = 60000;
