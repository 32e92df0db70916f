import { localDateKey, shiftLocalDays } from './localDate';
import type { SessionLike } from './sessionTotals';

/**
 * Days in a row with words written, counted back from today; a streak that
 * ended yesterday still stands, since today may not have been written yet.
 */
export function computeStreak(sessions: readonly SessionLike[], now: Date = new Date()): number {
  const writtenDays = new Set(sessions.filter((s) => s.words > 0).map((s) => s.date));
  if (writtenDays.size === 0) return 0;

  let day = shiftLocalDays(now, 0);
  if (!writtenDays.has(localDateKey(day))) {
    day = shiftLocalDays(day, -1);
    if (!writtenDays.has(localDateKey(day))) return 0;
  }
  let streak = 0;
  while (writtenDays.has(localDateKey(day))) {
    streak += 1;
    day = shiftLocalDays(day, -1);
  }
  return streak;
}
