// The writing tracker's figures, from the project's sessions on local dates.
import { localDateKey, shiftLocalDays } from '@/workspace/dashboard/model/localDate';

export interface SessionDay {
  date: string;
  words: number;
}

export interface TrackerFigures {
  streak: number;
  today: number;
  month: number;
  daysWritten: number;
}

/** The walk stops once the count passes a year. */
const STREAK_LIMIT = 365;

/**
 * Days in a row with any session, walking back from today; today without a
 * session does not break the streak, since the day is not over.
 */
export function dayStreak(dates: ReadonlySet<string>, now: Date): number {
  let count = 0;
  for (let back = 0; count <= STREAK_LIMIT; back += 1) {
    if (dates.has(localDateKey(shiftLocalDays(now, -back)))) count += 1;
    else if (back > 0) break;
  }
  return count;
}

function wordsOf(session: SessionDay): number {
  return Number.isFinite(session.words) ? session.words : 0;
}

export function trackerFigures(sessions: readonly SessionDay[], now: Date = new Date()): TrackerFigures {
  const today = localDateKey(now);
  const monthPrefix = today.slice(0, 7);
  const inMonth = sessions.filter((s) => s.date.startsWith(monthPrefix));
  return {
    streak: dayStreak(new Set(sessions.map((s) => s.date)), now),
    today: sessions.filter((s) => s.date === today).reduce((sum, s) => sum + wordsOf(s), 0),
    month: inMonth.reduce((sum, s) => sum + wordsOf(s), 0),
    daysWritten: new Set(inMonth.map((s) => s.date)).size,
  };
}

/** How far the day's goal is reached, 0 to 1; null without a goal. */
export function goalFill(todayWords: number, goal: number): number | null {
  return goal > 0 ? Math.min(1, Math.max(0, todayWords / goal)) : null;
}
