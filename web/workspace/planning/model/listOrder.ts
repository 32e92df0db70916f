// What dropping a list row on another does to the scene order and, across
// chapters, to the moved scene's chapter and act.
import type { LocalChapter, LocalScene } from '@/data/functions/types';

export interface ListDrop {
  /** The whole new store order: the shown scenes as moved, then the hidden ones. */
  order: LocalScene[];
  /** The moved scene's new chapter and act, when it changed chapter. */
  moved: { id: string; chapterId: string; act: number } | null;
}

function moveItem<T>(list: readonly T[], from: number, to: number): T[] {
  const next = [...list];
  const [item] = next.splice(from, 1);
  next.splice(to, 0, item);
  return next;
}

export function dropListRow(
  all: readonly LocalScene[],
  shown: readonly LocalScene[],
  activeId: string,
  overId: string,
): ListDrop | null {
  const from = shown.findIndex((s) => s.id === activeId);
  const to = shown.findIndex((s) => s.id === overId);
  if (from < 0 || to < 0 || from === to) return null;
  const active = shown[from];
  const target = shown[to];
  const crossChapter = active.chapterId !== target.chapterId;
  const changedActive = crossChapter ? { ...active, chapterId: target.chapterId, act: target.act } : active;
  const reordered = moveItem(shown, from, to).map((s) => (s.id === active.id ? changedActive : s));
  const shownIds = new Set(shown.map((s) => s.id));
  return {
    order: [...reordered, ...all.filter((s) => !shownIds.has(s.id))],
    moved: crossChapter ? { id: active.id, chapterId: target.chapterId, act: target.act } : null,
  };
}

/** The act of the scene's chapter, which the list's dividers group by; null for a chapter without one. */
export function actIdOfScene(scene: LocalScene, chapters: readonly LocalChapter[]): string | null {
  return chapters.find((c) => c.id === scene.chapterId)?.actId ?? null;
}
