// The daily prompt ranking registers here when it loads; the chat then offers
// its first prompts as chips.
import type { LocalProject } from '../../../data/functions/types';

export interface PromptRankingInput {
  project: LocalProject;
  todayWordCount: number;
  dailyGoal: number;
}

export type PromptRanking = (input: PromptRankingInput) => string[];

let ranking: PromptRanking | null = null;

export function provideWritingPromptRanking(next: PromptRanking | null): void {
  ranking = next;
}

export const PROMPT_CHIPS = 3;

/** What of the project's structure the ranking reads: the chapters and which chapter each scene is in. */
export function promptStructureKey(chapters: readonly { id: string; title: string }[], scenes: readonly { chapterId: string }[]): string {
  return JSON.stringify([chapters.map((c) => [c.id, c.title]), scenes.map((s) => s.chapterId)]);
}
const CHIP_CHARS = 48;

/** Up to three prompts, each shortened for its chip; today's words count as 0. */
export function writingPromptChips(project: LocalProject | null, dailyGoal: number): { text: string; label: string }[] {
  if (!project || !ranking) return [];
  return ranking({ project, todayWordCount: 0, dailyGoal })
    .slice(0, PROMPT_CHIPS)
    .map((text) => ({ text, label: text.length > CHIP_CHARS ? `${text.slice(0, CHIP_CHARS)}…` : text }));
}
