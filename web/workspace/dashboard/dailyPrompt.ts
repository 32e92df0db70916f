// Today's writing prompt for the hero strip. The prompt engine is its own
// feature; until it is present the strip simply stays hidden.
import type { LocalChapter, LocalProject, LocalScene } from '@/data/functions/types';

export interface DailyPrompt {
  id?: string;
  text: string;
}

export interface PromptInput {
  project: LocalProject;
  chapters: LocalChapter[];
  scenes: LocalScene[];
  todayWordCount: number;
  dailyGoal: number;
}

export interface PromptEngine {
  resetTodaysPromptList(projectId: string): void;
  getTodaysPrompt(input: PromptInput): DailyPrompt | null;
}

let engine: PromptEngine | null = null;

/** The prompt engine registers itself here when it loads. */
export function providePromptEngine(next: PromptEngine | null): void {
  engine = next;
}

export function currentPromptEngine(): PromptEngine | null {
  return engine;
}
