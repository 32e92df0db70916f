// Ranks the built-in writing prompts for a project: how much the project
// needs each kind of work today (urgency) and how much it appeals by itself
// (inspiration). Pure over what it is given and the two stored lists it reads.
import type { LocalChapter, LocalProject, LocalScene } from '../../data/functions/types';
import { builtInPrompts, CATEGORY_INSPIRATION, type BuiltInPrompt, type PromptCategory } from './builtInPrompts';

export interface PromptContext {
  project: Pick<LocalProject, 'id' | 'genre'>;
  chapters: readonly Pick<LocalChapter, 'id' | 'title'>[];
  scenes: readonly Pick<LocalScene, 'chapterId'>[];
  todayWordCount: number;
  dailyGoal: number;
  brokerBlock?: string;
}

export interface RankedPrompt {
  id: string;
  text: string;
  category: PromptCategory;
  tags: string[];
  wordTarget: number;
  urgencyScore: number;
  inspirationScore: number;
}

export const historyKey = (projectId: string) => `quillstead:prompt-history:${projectId}`;
export const todayKey = (projectId: string) => `quillstead:prompt-history:${projectId}:today`;

/** The day as the stored today list names it, in the writer's own time zone. */
export const todayString = (now: Date = new Date()) => now.toDateString();

function readJson(key: string): { ok: true; value: unknown } | { ok: false; missing: boolean } {
  let raw: string | null;
  try {
    raw = localStorage.getItem(key);
  } catch {
    return { ok: false, missing: true };
  }
  if (raw === null) return { ok: false, missing: true };
  try {
    return { ok: true, value: JSON.parse(raw) };
  } catch {
    return { ok: false, missing: false };
  }
}

const idsOf = (value: unknown): string[] => (Array.isArray(value) ? value.filter((id): id is string => typeof id === 'string') : []);

export function readPromptHistory(projectId: string): string[] {
  const read = readJson(historyKey(projectId));
  return read.ok ? idsOf(read.value) : [];
}

/** Today's list: a bare array (the older form) or {date, ids}; anything else counts as absent. */
export function readTodaysList(projectId: string): { date?: string; ids: string[] } | null {
  const read = readJson(todayKey(projectId));
  if (!read.ok) return null;
  const { value } = read;
  if (Array.isArray(value)) return { ids: idsOf(value) };
  if (value && typeof value === 'object') {
    const { date, ids } = value as { date?: unknown; ids?: unknown };
    return { date: typeof date === 'string' ? date : undefined, ids: idsOf(ids) };
  }
  return null;
}

/** Drops a list left from another day, or one that cannot be read; the older bare array stays. */
export function resetTodaysPromptList(projectId: string, now: Date = new Date()): void {
  const read = readJson(todayKey(projectId));
  if (!read.ok && read.missing) return;
  const current = read.ok && (Array.isArray(read.value) || (read.value as { date?: unknown } | null)?.date === todayString(now));
  if (current) return;
  try {
    localStorage.removeItem(todayKey(projectId));
  } catch {
    // Nothing stored can be removed either.
  }
}

const clamp = (value: number) => Math.max(0, Math.min(100, value));

/** The chapters no scene belongs to. */
export function chaptersWithoutScenes<C extends Pick<LocalChapter, 'id'>>(chapters: readonly C[], scenes: readonly Pick<LocalScene, 'chapterId'>[]): C[] {
  const filled = new Set(scenes.map((scene) => scene.chapterId));
  return chapters.filter((chapter) => !filled.has(chapter.id));
}

interface ProjectShape {
  ratio: number;
  hasEmptyChapter: boolean;
  sceneCount: number;
}

function projectShape(context: PromptContext): ProjectShape {
  return {
    ratio: context.dailyGoal > 0 ? context.todayWordCount / context.dailyGoal : 1,
    hasEmptyChapter: chaptersWithoutScenes(context.chapters, context.scenes).length > 0,
    sceneCount: context.scenes.length,
  };
}

/** What each kind of work gains or loses for the project as it is today. */
function urgencyFor(category: PromptCategory, shape: ProjectShape): number {
  let change = 0;
  if (category === 'recovery') change += shape.ratio < 0.3 ? 40 : shape.ratio < 0.6 ? 20 : -20;
  if (shape.hasEmptyChapter && (category === 'scene_starter' || category === 'conflict_escalation')) change += 15;
  if (shape.sceneCount < 5) {
    if (category === 'plot_twist') change -= 10;
  } else if (category === 'plot_twist' || category === 'conflict_escalation') {
    change += 10;
  }
  return change;
}

function scoreIn(prompt: Pick<BuiltInPrompt, 'id' | 'category'>, shape: ProjectShape, history: ReadonlySet<string>): { urgency: number; inspiration: number } {
  const used = history.has(prompt.id) ? -30 : 20;
  return {
    urgency: clamp(50 + used + urgencyFor(prompt.category, shape)),
    inspiration: clamp(CATEGORY_INSPIRATION[prompt.category] ?? 50),
  };
}

export function scorePrompt(prompt: Pick<BuiltInPrompt, 'id' | 'category'>, context: PromptContext, history: ReadonlySet<string>): { urgency: number; inspiration: number } {
  return scoreIn(prompt, projectShape(context), history);
}

export function composePromptText(text: string, project: Pick<LocalProject, 'genre'>, emptyChapters: readonly Pick<LocalChapter, 'title'>[], customBlock?: string): string {
  let composed = text;
  if (customBlock && customBlock.trim()) composed = `${customBlock.trim()}\n\n${text}`;
  else if (project.genre) composed = `${text} (${project.genre})`;
  if (emptyChapters.length > 0) {
    const named = emptyChapters.slice(0, 2).map((chapter) => `"${chapter.title}"`).join(', ');
    composed += ` (Consider: ${named} ${emptyChapters.length === 1 ? 'has' : 'have'} no scenes yet.)`;
  }
  return composed;
}

// 0.6 × urgency + 0.4 × inspiration, in whole numbers so that equal sums compare equal.
const weighted = (prompt: RankedPrompt) => 6 * prompt.urgencyScore + 4 * prompt.inspirationScore;

export function rankPrompts(context: PromptContext, n = 5): RankedPrompt[] {
  const history = new Set(readPromptHistory(context.project.id));
  const empty = chaptersWithoutScenes(context.chapters, context.scenes);
  const shape = projectShape(context);
  const ranked = builtInPrompts.map((prompt): RankedPrompt => {
    const { urgency, inspiration } = scoreIn(prompt, shape, history);
    return {
      id: prompt.id,
      text: composePromptText(prompt.text, context.project, empty, context.brokerBlock),
      category: prompt.category,
      tags: prompt.tags,
      wordTarget: prompt.wordTarget,
      urgencyScore: urgency,
      inspirationScore: inspiration,
    };
  });
  // Array sort is stable: equal sums keep the table's order.
  return ranked.sort((a, b) => weighted(b) - weighted(a)).slice(0, n);
}

export const TODAYS_CANDIDATES = 20;

export function getTodaysPrompt(context: PromptContext): RankedPrompt {
  const shown = new Set(readTodaysList(context.project.id)?.ids ?? []);
  const best = rankPrompts(context, TODAYS_CANDIDATES);
  return best.find((prompt) => !shown.has(prompt.id)) ?? best[0];
}
