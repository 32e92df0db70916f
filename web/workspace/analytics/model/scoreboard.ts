// The project scoreboard: completion, pacing and vocabulary make the grade;
// writing regularity is shown beside it and not weighed.
import type { LocalScene, WritingSession } from '@/data/functions/types';
import { mean, percent, populationStd } from './stats';

export type Grade = 'A' | 'B' | 'C' | 'D' | 'F';

export interface Scoreboard {
  grade: Grade;
  score: number;
  completion: number;
  pacing: number;
  lexicalQuality: number;
  consistency: number;
}

export interface TrendPoint {
  label: string;
  score: number;
  grade: Grade;
}

export interface LexicalLogEntry {
  date: string;
  score: number;
}

const DAY_MS = 24 * 60 * 60 * 1000;
const WEEK_MS = 7 * DAY_MS;
const REGULARITY_DAYS = 30;

const GRADE_BANDS: readonly [number, Grade][] = [
  [90, 'A'],
  [75, 'B'],
  [60, 'C'],
  [45, 'D'],
];

export function gradeOf(score: number): Grade {
  return GRADE_BANDS.find(([floor]) => score >= floor)?.[1] ?? 'F';
}

type SceneFigures = Pick<LocalScene, 'status' | 'wordCount'>;

export function completionOf(scenes: readonly SceneFigures[]): number {
  return percent(scenes.filter((s) => s.status === 'final').length, scenes.length);
}

export function pacingOf(scenes: readonly SceneFigures[]): number {
  if (scenes.length <= 1) return 50;
  const counts = scenes.map((s) => Number(s.wordCount) || 0);
  const centre = mean(counts);
  if (centre === 0) return 50;
  return Math.round(Math.max(0, 100 - (100 * populationStd(counts, centre)) / centre));
}

/** A session date (YYYY-MM-DD) as local midnight: sessions are dated in the writer's own calendar. */
export function localMidnight(date: string): number {
  const [y, m, d] = date.split('-').map(Number);
  return new Date(y, (m || 1) - 1, d || 1).getTime();
}

/**
 * Distinct writing days over the span since the first session, at most the
 * last 30 days; only the days inside that span count, so old sessions alone
 * never make a writer regular.
 */
export function consistencyOf(sessions: readonly Pick<WritingSession, 'date'>[], now: Date): number {
  const days = sessions.map((s) => s.date).filter((date) => /^\d{4}-\d{2}-\d{2}/.test(date));
  if (days.length === 0) return 0;
  const earliest = Math.min(...days.map(localMidnight));
  const span = Math.min(REGULARITY_DAYS, Math.ceil((now.getTime() - earliest) / DAY_MS + 1));
  const cutoff = now.getTime() - span * DAY_MS;
  const inside = new Set(days.filter((date) => localMidnight(date) >= cutoff).map((date) => date.slice(0, 10)));
  return Math.round(Math.min(100, (100 * inside.size) / Math.max(1, span)));
}

function weighted(completion: number, pacing: number, lexical: number): number {
  return Math.round(0.4 * completion + 0.3 * pacing + 0.3 * lexical);
}

export function scoreboardOf(
  scenes: readonly SceneFigures[],
  sessions: readonly Pick<WritingSession, 'date'>[],
  lexicalScore: number | null,
  now: Date,
): Scoreboard {
  const completion = completionOf(scenes);
  const pacing = pacingOf(scenes);
  const lexicalQuality = lexicalScore ?? 50;
  const score = weighted(completion, pacing, lexicalQuality);
  return { grade: gradeOf(score), score, completion, pacing, lexicalQuality, consistency: consistencyOf(sessions, now) };
}

export function utcDate(moment: Date): string {
  return moment.toISOString().slice(0, 10);
}

/**
 * One point a week for the last eight weeks: completion and pacing as they
 * are now, the vocabulary score as the log last recorded it by that week.
 */
export function scoreTrend(
  board: Pick<Scoreboard, 'completion' | 'pacing'>,
  log: readonly LexicalLogEntry[],
  currentLexical: number | null,
  now: Date,
): TrendPoint[] {
  const points: TrendPoint[] = [];
  for (let k = 7; k >= 0; k -= 1) {
    const moment = new Date(now.getTime() - k * WEEK_MS);
    const day = utcDate(moment);
    const logged = [...log].reverse().find((entry) => entry.date <= day);
    const lexical = logged?.score ?? currentLexical ?? 50;
    const score = weighted(board.completion, board.pacing, lexical);
    points.push({ label: `${moment.getMonth() + 1}/${moment.getDate()}`, score, grade: gradeOf(score) });
  }
  return points;
}
