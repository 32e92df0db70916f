// The structure tree's pure rules: moving chapters and scenes, grouping by act.
import type { LocalAct, LocalChapter, LocalScene } from '../../../data/functions/types';

export type DragId = `chapter:${string}` | `scene:${string}` | `drop:${string}`;

export const chapterDragId = (id: string): DragId => `chapter:${id}`;
export const sceneDragId = (id: string): DragId => `scene:${id}`;
export const dropZoneId = (chapterId: string): DragId => `drop:${chapterId}`;

export function parseDragId(value: unknown): { kind: 'chapter' | 'scene' | 'drop'; id: string } | null {
  if (typeof value !== 'string') return null;
  const at = value.indexOf(':');
  const kind = value.slice(0, at);
  if (kind !== 'chapter' && kind !== 'scene' && kind !== 'drop') return null;
  return { kind, id: value.slice(at + 1) };
}

/**
 * The whole chapter list with the dragged chapter at the target's place. The
 * full list goes to storage, so chapters outside a group keep their order.
 */
export function moveChapter(chapters: readonly LocalChapter[], draggedId: string, overId: string): LocalChapter[] | null {
  if (draggedId === overId) return null;
  const from = chapters.findIndex((c) => c.id === draggedId);
  const to = chapters.findIndex((c) => c.id === overId);
  if (from < 0 || to < 0) return null;
  const next = [...chapters];
  const [moved] = next.splice(from, 1);
  next.splice(to, 0, moved);
  return next;
}

export interface SceneMove {
  scenes: LocalScene[];
  targetChapterId: string;
  chapterChanged: boolean;
  /** The target chapter's scene ids in their new order. */
  targetIds: string[];
}

/** Drop on a scene: before it, in its chapter. Drop on an empty chapter's zone: at its end. */
export function moveScene(
  scenes: readonly LocalScene[],
  draggedId: string,
  over: { sceneId: string } | { chapterId: string },
): SceneMove | null {
  const dragged = scenes.find((s) => s.id === draggedId);
  if (!dragged) return null;
  let targetChapterId: string;
  if ('sceneId' in over) {
    if (over.sceneId === draggedId) return null;
    const target = scenes.find((s) => s.id === over.sceneId);
    if (!target) return null;
    targetChapterId = target.chapterId;
  } else {
    targetChapterId = over.chapterId;
  }
  const moved: LocalScene = { ...dragged, chapterId: targetChapterId };
  const targetList = scenes.filter((s) => s.chapterId === targetChapterId && s.id !== draggedId);
  const at = 'sceneId' in over ? targetList.findIndex((s) => s.id === over.sceneId) : -1;
  targetList.splice(at < 0 ? targetList.length : at, 0, moved);
  const others = scenes.filter((s) => s.chapterId !== targetChapterId && s.id !== draggedId);
  const same = targetList.map((s) => s.id).join() === scenes.filter((s) => s.chapterId === targetChapterId).map((s) => s.id).join();
  if (same && dragged.chapterId === targetChapterId) return null;
  return {
    scenes: [...others, ...targetList],
    targetChapterId,
    chapterChanged: dragged.chapterId !== targetChapterId,
    targetIds: targetList.map((s) => s.id),
  };
}

export interface ChapterGroup {
  key: string;
  label: string | null;
  chapters: LocalChapter[];
}

/** One group per act in act order, then the chapters of no (known) act. */
export function groupChapters(chapters: readonly LocalChapter[], acts: readonly LocalAct[], otherLabel: string): ChapterGroup[] {
  const ordered = [...acts].sort((a, b) => (a.order ?? 0) - (b.order ?? 0));
  const known = new Set(ordered.map((a) => a.id));
  const groups: ChapterGroup[] = ordered.map((act) => ({
    key: act.id,
    label: act.label,
    chapters: chapters.filter((c) => c.actId === act.id),
  }));
  const rest = chapters.filter((c) => !c.actId || !known.has(c.actId));
  if (rest.length) groups.push({ key: 'other', label: otherLabel, chapters: rest });
  return groups;
}

/**
 * The scenes of every chapter, in store order. A chapter whose scenes are the
 * same objects as in `previous` keeps the previous list itself, so its row
 * sees no change when another chapter's scene changes.
 */
export function scenesByChapter(
  scenes: readonly LocalScene[],
  previous: ReadonlyMap<string, readonly LocalScene[]> = new Map(),
): Map<string, readonly LocalScene[]> {
  const grouped = new Map<string, LocalScene[]>();
  for (const scene of scenes) {
    const list = grouped.get(scene.chapterId);
    if (list) list.push(scene);
    else grouped.set(scene.chapterId, [scene]);
  }
  const result = new Map<string, readonly LocalScene[]>();
  for (const [chapterId, list] of grouped) {
    const before = previous.get(chapterId);
    const same = before !== undefined && before.length === list.length && before.every((scene, i) => scene === list[i]);
    result.set(chapterId, same ? before : list);
  }
  return result;
}

/**
 * A store selector for the scene list as the tree draws it: a change of
 * nothing but word counts (every pause in typing) hands back the list it
 * handed back before, so the tree and its drag-and-drop context are not
 * rendered again; the counts are read by the rows' own word lines.
 */
export function sceneListIgnoringCounts(): (scenes: readonly LocalScene[]) => readonly LocalScene[] {
  let input: readonly LocalScene[] | null = null;
  let output: readonly LocalScene[] = [];
  return (scenes) => {
    if (scenes === input) return output;
    const onlyCounts =
      input !== null && output.length === scenes.length && scenes.every((scene, i) => sameButCount(scene, output[i]));
    input = scenes;
    if (!onlyCounts) output = scenes;
    return output;
  };
}

function sameButCount(a: LocalScene, b: LocalScene): boolean {
  if (a === b) return true;
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const key of keys) {
    if (key === 'wordCount') continue;
    if ((a as unknown as Record<string, unknown>)[key] !== (b as unknown as Record<string, unknown>)[key]) return false;
  }
  return true;
}

export function chapterWordCount(scenes: readonly LocalScene[], chapterId: string): number {
  return scenes.reduce((sum, s) => (s.chapterId === chapterId ? sum + (Number(s.wordCount) || 0) : sum), 0);
}

/** Grouped by default only for a long manuscript with acts. */
export function groupedByDefault(stored: string | null, chapterCount: number): boolean {
  if (stored === 'true') return true;
  if (stored === 'false') return false;
  return chapterCount > 20;
}

/** Empty = none; otherwise a whole number of at least 0. */
export function parseWordTarget(text: string): number | undefined {
  if (text.trim() === '') return undefined;
  const value = Math.floor(Number(text));
  return Number.isFinite(value) ? Math.max(0, value) : 0;
}
