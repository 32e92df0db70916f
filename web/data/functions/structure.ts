// Acts and chapters of a project.
import { appEvents } from '../events';
import { makeId } from '../ids';
import { CACHE_TTL } from '../queryCache';
import { applyPaging, cachedRead, changed, copy, nowIso, removeWhere, state } from './context';
import { forgetSceneTraces, removeSceneRecords } from './sceneRemoval';
import { ensureStarted } from './startup';
import type { LocalAct, LocalChapter, Paging } from './types';

const byOrder = <T extends { order: number }>(a: T, b: T) => (a.order ?? 0) - (b.order ?? 0);
const nextOrder = (orders: number[]): number => Math.max(0, ...orders.filter(Number.isFinite)) + 1;

export function actLabel(actNumber: number): string {
  return `Act ${actNumber}`;
}

/** A project without stored acts gets one per act number its scenes carry. */
function deriveActs(projectId: string): LocalAct[] {
  const chapters = state.chapters.filter((c) => c.projectId === projectId);
  if (chapters.length === 0) return [];
  const chapterIds = new Set(chapters.map((c) => c.id));
  const scenes = state.scenes.filter((s) => chapterIds.has(s.chapterId));
  const numbers = [...new Set(scenes.map((s) => s.act).filter((n) => Number.isInteger(n)))].sort((a, b) => a - b);
  if (numbers.length === 0) return [];
  const acts = numbers.map((n, index) => ({ id: makeId('act'), projectId, label: actLabel(n), order: index + 1 }));
  const actOfNumber = new Map(numbers.map((n, index) => [n, acts[index].id]));
  state.acts.push(...acts);
  for (const chapter of chapters) {
    if (chapter.actId) continue;
    const counts = new Map<number, number>();
    for (const scene of scenes) if (scene.chapterId === chapter.id) counts.set(scene.act, (counts.get(scene.act) ?? 0) + 1);
    if (counts.size === 0) continue;
    // Most scenes win; a tie goes to the smaller act number.
    const [winner] = [...counts.entries()].sort((a, b) => b[1] - a[1] || a[0] - b[0])[0];
    const actId = actOfNumber.get(winner);
    if (actId) chapter.actId = actId;
  }
  changed(['acts', 'chapters'], ['chapters:*']);
  return acts;
}

export async function dbGetActs(projectId: string): Promise<LocalAct[]> {
  ensureStarted();
  const stored = state.acts.filter((a) => a.projectId === projectId);
  const acts = stored.length > 0 ? stored : deriveActs(projectId);
  return copy([...acts].sort(byOrder));
}

export async function dbCreateAct(projectId: string, label: string): Promise<LocalAct> {
  ensureStarted();
  const order = nextOrder(state.acts.filter((a) => a.projectId === projectId).map((a) => a.order));
  const act: LocalAct = { id: makeId('act'), projectId, label, order };
  state.acts.push(act);
  changed(['acts']);
  return copy(act);
}

export async function dbUpdateAct(id: string, fields: Partial<LocalAct>): Promise<void> {
  ensureStarted();
  const index = state.acts.findIndex((a) => a.id === id);
  if (index < 0) return;
  state.acts[index] = { ...state.acts[index], ...copy(fields), id };
  changed(['acts']);
}

export async function dbDeleteAct(id: string): Promise<void> {
  ensureStarted();
  if (removeWhere(state.acts, (a) => a.id === id) === 0) return;
  for (const chapter of state.chapters) if (chapter.actId === id) delete chapter.actId;
  changed(['acts', 'chapters'], ['chapters:*']);
}

export async function dbGetChapters(projectId: string, paging?: Paging): Promise<LocalChapter[]> {
  ensureStarted();
  const list = await cachedRead(`chapters:${projectId}`, CACHE_TTL.medium, () =>
    state.chapters.filter((c) => c.projectId === projectId),
  );
  return applyPaging(list, paging);
}

export async function dbGetAllChapters(): Promise<LocalChapter[]> {
  ensureStarted();
  return cachedRead('chapters:all', CACHE_TTL.medium, () => state.chapters);
}

export async function dbCreateChapter(projectId: string, title: string): Promise<LocalChapter> {
  ensureStarted();
  const order = nextOrder(state.chapters.filter((c) => c.projectId === projectId).map((c) => c.order));
  const chapter: LocalChapter = { id: makeId('chapter'), projectId, title, order, updatedAt: nowIso() };
  state.chapters.push(chapter);
  changed(['chapters'], ['chapters:*']);
  appEvents.emit('chapter:created', { chapterId: chapter.id, projectId });
  return copy(chapter);
}

function patchChapter(id: string, patch: Partial<LocalChapter>): void {
  ensureStarted();
  const chapter = state.chapters.find((c) => c.id === id);
  if (!chapter) return;
  Object.assign(chapter, copy(patch), { updatedAt: nowIso() });
  changed(['chapters'], ['chapters:*']);
}

export async function dbRenameChapter(id: string, title: string): Promise<void> {
  patchChapter(id, { title });
}

export async function dbSetChapterAct(id: string, actId: string | undefined): Promise<void> {
  patchChapter(id, { actId });
}

export async function dbSetChapterStatus(id: string, status: string): Promise<void> {
  patchChapter(id, { status });
}

export async function dbUpdateChapterNotes(id: string, notes: string): Promise<void> {
  patchChapter(id, { notes });
}

export async function dbUpdateChapterWordTarget(id: string, wordTarget: number | undefined): Promise<void> {
  patchChapter(id, { wordTarget });
}

/** The list order is the display order; chapters not named keep position 0. */
export async function dbReorderChapters(ids: string[]): Promise<void> {
  ensureStarted();
  const position = new Map(ids.map((id, index) => [id, index]));
  const sorted = state.chapters
    .map((chapter, index) => ({ chapter, index }))
    .sort((a, b) => (position.get(a.chapter.id) ?? 0) - (position.get(b.chapter.id) ?? 0) || a.index - b.index)
    .map(({ chapter }) => chapter);
  state.chapters.splice(0, state.chapters.length, ...sorted);
  changed(['chapters'], ['chapters:*']);
}

/** Removes the chapter and its scenes with everything of them (see `dbDeleteScene`). */
export async function dbDeleteChapter(id: string): Promise<void> {
  ensureStarted();
  const projectId = state.chapters.find((c) => c.id === id)?.projectId ?? null;
  if (removeWhere(state.chapters, (c) => c.id === id) === 0) return;
  const sceneIds = state.scenes.filter((s) => s.chapterId === id).map((s) => s.id);
  const removal = removeSceneRecords(sceneIds);
  changed(['chapters', ...(removal?.domains ?? ['scenes', 'scene-records'])], ['chapters:*', ...(removal?.patterns ?? ['scenes:*', 'stats:*'])]);
  if (sceneIds.length > 0) await forgetSceneTraces(projectId, sceneIds);
}
