// Figures of the project's shape: totals, words by chapter, act and weekday,
// scenes by status, and the word gate that opens the page.
import type { LocalCanvasNode, LocalChapter, LocalCodexEntry, LocalScene, WritingSession } from '@/data/functions/types';
import { localMidnight } from './scoreboard';
import { countWordTokens } from './words';

export const SCENE_STATUSES = ['idea', 'draft', 'revision', 'final'] as const;
export type SceneStatus = (typeof SCENE_STATUSES)[number];

/** Below this many words the page shows the gate instead of figures. */
export const WORD_GATE = 100;

const words = (scene: Pick<LocalScene, 'wordCount'>) => Number(scene.wordCount) || 0;

export interface Totals {
  words: number;
  scenes: number;
  chapters: number;
  avgWordsPerScene: number;
  writingMinutes: number;
}

export function totalsOf(chapters: readonly unknown[], scenes: readonly Pick<LocalScene, 'wordCount'>[], sessions: readonly Pick<WritingSession, 'duration'>[]): Totals {
  const total = scenes.reduce((sum, s) => sum + words(s), 0);
  return {
    words: total,
    scenes: scenes.length,
    chapters: chapters.length,
    avgWordsPerScene: scenes.length > 0 ? Math.round(total / scenes.length) : 0,
    writingMinutes: sessions.reduce((sum, s) => sum + (Number(s.duration) || 0), 0),
  };
}

/** The words of the canvas nodes' labels and descriptions and of the codex entries' names and descriptions. */
export function noteWords(nodes: readonly Pick<LocalCanvasNode, 'data'>[], entries: readonly Pick<LocalCodexEntry, 'name' | 'description'>[]): number {
  let count = 0;
  for (const node of nodes) count += countWordTokens(node.data?.label) + countWordTokens(node.data?.description);
  for (const entry of entries) count += countWordTokens(entry.name) + countWordTokens(entry.description);
  return count;
}

/** The scene words and the note words together: below 100 the page stays shut. */
export function gateCount(scenes: readonly Pick<LocalScene, 'wordCount'>[], notes: number): number {
  return scenes.reduce((sum, s) => sum + words(s), 0) + notes;
}

export function statusCounts(scenes: readonly Pick<LocalScene, 'status'>[]): Record<SceneStatus, number> {
  const counts: Record<SceneStatus, number> = { idea: 0, draft: 0, revision: 0, final: 0 };
  for (const scene of scenes) if (scene.status in counts) counts[scene.status as SceneStatus] += 1;
  return counts;
}

export interface ChapterWords {
  id: string;
  /** 1-based position in the chapter list. */
  position: number;
  title: string;
  words: number;
}

export function wordsByChapter(chapters: readonly Pick<LocalChapter, 'id' | 'title'>[], scenes: readonly Pick<LocalScene, 'chapterId' | 'wordCount'>[]): ChapterWords[] {
  const byChapter = new Map<string, number>();
  for (const scene of scenes) byChapter.set(scene.chapterId, (byChapter.get(scene.chapterId) ?? 0) + words(scene));
  return chapters.map((chapter, index) => ({ id: chapter.id, position: index + 1, title: chapter.title, words: byChapter.get(chapter.id) ?? 0 }));
}

export interface ActWords {
  act: number;
  words: number;
}

/** Acts 1 to 3 that hold words; a single empty act 1 when none does. */
export function wordsByAct(scenes: readonly Pick<LocalScene, 'act' | 'wordCount'>[]): ActWords[] {
  const byAct = [0, 0, 0];
  for (const scene of scenes) {
    const act = Number(scene.act) || 1;
    if (act >= 1 && act <= 3) byAct[act - 1] += words(scene);
  }
  const shown = byAct.map((count, index) => ({ act: index + 1, words: count })).filter((a) => a.words > 0);
  return shown.length > 0 ? shown : [{ act: 1, words: 0 }];
}

/** The rounded mean words of the sessions on each weekday, Sunday first. */
export function weekdayMeans(sessions: readonly Pick<WritingSession, 'date' | 'words'>[]): number[] {
  const sums = [0, 0, 0, 0, 0, 0, 0];
  const counts = [0, 0, 0, 0, 0, 0, 0];
  for (const session of sessions) {
    if (!/^\d{4}-\d{2}-\d{2}/.test(session.date)) continue;
    const day = new Date(localMidnight(session.date)).getDay();
    sums[day] += Number(session.words) || 0;
    counts[day] += 1;
  }
  return sums.map((sum, day) => (counts[day] > 0 ? Math.round(sum / counts[day]) : 0));
}
