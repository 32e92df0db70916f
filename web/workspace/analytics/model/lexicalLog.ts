// The per-project log of the vocabulary score: one entry per UTC day, 90 days kept.
import type { LexicalLogEntry } from './scoreboard';
import { utcDate } from './scoreboard';

const KEPT_DAYS = 90;
const DAY_MS = 24 * 60 * 60 * 1000;

/** A stored log as a sorted list; anything unreadable is an empty log and bad entries are dropped. */
export function parseLexicalLog(raw: string | null): LexicalLogEntry[] {
  if (!raw) return [];
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return [];
  }
  if (!Array.isArray(value)) return [];
  return value
    .filter(
      (entry): entry is LexicalLogEntry =>
        !!entry &&
        typeof entry === 'object' &&
        typeof (entry as LexicalLogEntry).date === 'string' &&
        /^\d{4}-\d{2}-\d{2}$/.test((entry as LexicalLogEntry).date) &&
        typeof (entry as LexicalLogEntry).score === 'number' &&
        Number.isFinite((entry as LexicalLogEntry).score),
    )
    .map((entry) => ({ date: entry.date, score: entry.score }))
    .sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
}

/** Today's score in place of today's entry (or after the last one), then entries older than 90 days dropped. */
export function recordLexicalScore(log: readonly LexicalLogEntry[], score: number, now: Date): LexicalLogEntry[] {
  const today = utcDate(now);
  const next = [...log];
  if (next.length > 0 && next[next.length - 1].date === today) next[next.length - 1] = { date: today, score };
  else next.push({ date: today, score });
  const oldest = utcDate(new Date(now.getTime() - KEPT_DAYS * DAY_MS));
  return next.filter((entry) => entry.date >= oldest);
}
