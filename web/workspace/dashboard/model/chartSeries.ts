import { localDateKey, shiftLocalDays } from './localDate';

export const CHART_DAYS = 14;
export const HEATMAP_CELLS = 84;
const MIN_BAR_PERCENT = 8;

export interface ChartBar {
  date: string;
  total: number;
  /** Percent of the bar strip's height. */
  heightPercent: number;
}

/** One bar per day from 13 days ago to today; an idle day still shows a stub. */
export function chartBars(totals: ReadonlyMap<string, number>, now: Date = new Date()): ChartBar[] {
  const days = Array.from({ length: CHART_DAYS }, (_, i) => {
    const date = localDateKey(shiftLocalDays(now, i - (CHART_DAYS - 1)));
    return { date, total: totals.get(date) ?? 0 };
  });
  const max = Math.max(1, ...days.map((d) => d.total));
  return days.map((d) => ({
    ...d,
    heightPercent: Math.max(MIN_BAR_PERCENT, Math.round((d.total / max) * 100)),
  }));
}

/** Opacity of a heatmap cell for the day's words. */
export function activityLevel(total: number): number {
  if (total <= 0) return 0.12;
  if (total <= 100) return 0.28;
  if (total <= 300) return 0.45;
  if (total <= 500) return 0.65;
  return 1;
}

export interface HeatCell {
  date: string;
  total: number;
  opacity: number;
  /** Later in the current week than today. */
  future: boolean;
}

/**
 * Twelve weeks, Sunday to Saturday, filled column by column: the grid starts
 * on the Sunday eleven weeks before this week's, so today lands in the last column.
 */
export function heatmapCells(totals: ReadonlyMap<string, number>, now: Date = new Date()): HeatCell[] {
  const start = shiftLocalDays(now, -(77 + now.getDay()));
  const todayKey = localDateKey(now);
  let reachedToday = false;
  return Array.from({ length: HEATMAP_CELLS }, (_, i) => {
    const date = localDateKey(shiftLocalDays(start, i));
    const future = reachedToday;
    if (date === todayKey) reachedToday = true;
    const total = future ? 0 : (totals.get(date) ?? 0);
    return { date, total, opacity: activityLevel(total), future };
  });
}
