// The dashboard's prompt of the day. The prompt chosen for a day stays for
// that day; it enters the day's list and the project's history when it is
// first shown, so that the next day ranks it lower and brings another.
import { builtInPrompts } from './builtInPrompts';
import { getTodaysPrompt, historyKey, rankPrompts, readPromptHistory, readTodaysList, todayKey, todayString, type PromptContext, type RankedPrompt } from './promptEngine';

function write(key: string, value: unknown): void {
  try {
    localStorage.setItem(key, JSON.stringify(value));
  } catch {
    // A full or closed storage only means the same prompt may come again.
  }
}

/** The prompt shown today enters today's list (as its latest) and, once, the history. */
export function recordShownPrompt(projectId: string, promptId: string, now: Date = new Date()): void {
  const today = todayString(now);
  const list = readTodaysList(projectId);
  // The older bare-array form has no day: it counts as today's.
  const earlier = list && (list.date === undefined || list.date === today) ? list.ids.filter((id) => id !== promptId) : [];
  write(todayKey(projectId), { date: today, ids: [...earlier, promptId] });
  const history = readPromptHistory(projectId);
  if (!history.includes(promptId)) write(historyKey(projectId), [...history, promptId]);
}

export function showTodaysPrompt(context: PromptContext, now: Date = new Date()): RankedPrompt {
  const projectId = context.project.id;
  const list = readTodaysList(projectId);
  const chosen = list?.date === todayString(now) ? list.ids[list.ids.length - 1] : undefined;
  if (chosen) {
    const again = rankPrompts(context, builtInPrompts.length).find((prompt) => prompt.id === chosen);
    if (again) return again;
  }
  const prompt = getTodaysPrompt(context);
  recordShownPrompt(projectId, prompt.id, now);
  return prompt;
}
