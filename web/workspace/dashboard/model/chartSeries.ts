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

/**
 * One bar per day from 13 days ago to today. A day without writing has no
 * bar (a stub there read as a day of writing); a day with a few words still
 * gets a bar that can be seen.
 */
export function chartBars(totals: ReadonlyMap<string, number>, now: Date = new Date()): ChartBar[] {
  const days = Array.from({ length: CHART_DAYS }, (_, i) => {
    const date = localDateKey(shiftLocalDays(now, i - (CHART_DAYS - 1)));
    return { date, total: totals.get(date) ?? 0 };
  });
  const max = chartMax(days);
  return days.map((d) => ({
    ...d,
    heightPercent: d.total > 0 ? Math.max(MIN_BAR_PERCENT, Math.round((d.total / max) * 100)) : 0,
  }));
}

/** The total the strip's full height stands for: the largest day, at least 1. */
export function chartMax(bars: readonly { total: number }[]): number {
  return Math.max(1, ...bars.map((d) => d.total));
}

/** The word counts the value axis names: none but 0 without writing, else 0, half and the top. */
export function chartAxisTicks(max: number, anyWriting: boolean): { percent: number; words: number }[] {
  if (!anyWriting) return [{ percent: 0, words: 0 }];
  const half = Math.round(max / 2);
  const ticks = [{ percent: 0, words: 0 }];
  if (half > 0 && half < max) ticks.push({ percent: (half / max) * 100, words: half });
  ticks.push({ percent: 100, words: max });
  return ticks;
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
