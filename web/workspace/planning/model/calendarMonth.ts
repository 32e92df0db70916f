// The month the calendar shows: its grid of days, the spans it reads and the
// texts of its dates, all on the writer's local calendar.
import { localDateKey } from '@/workspace/dashboard/model/localDate';

export interface MonthRef {
  year: number;
  /** 0 to 11. */
  month: number;
}

export interface DayCell {
  /** YYYY-MM-DD. */
  date: string;
  day: number;
  otherMonth: boolean;
  today: boolean;
}

/** Appointments are read this far beyond the month, so the neighbouring days of the grid have theirs. */
export const MONTH_READ_MARGIN_MS = 7 * 86_400_000;

export function monthOf(at: Date): MonthRef {
  return { year: at.getFullYear(), month: at.getMonth() };
}

/** The month `delta` months away, across year ends. */
export function stepMonth(ref: MonthRef, delta: number): MonthRef {
  const index = ref.year * 12 + ref.month + delta;
  return { year: Math.floor(index / 12), month: ((index % 12) + 12) % 12 };
}

/** YYYY-MM, the prefix of the month's dates. */
export function monthKey(ref: MonthRef): string {
  return `${ref.year}-${String(ref.month + 1).padStart(2, '0')}`;
}

/** Local midnight of the 1st to the last millisecond of the last day. */
export function monthSpan(ref: MonthRef): { from: number; to: number } {
  return {
    from: new Date(ref.year, ref.month, 1).getTime(),
    to: new Date(ref.year, ref.month + 1, 1).getTime() - 1,
  };
}

/** Monday-first cells covering the month in whole weeks. */
export function monthGrid(ref: MonthRef, now: Date = new Date()): DayCell[] {
  const first = new Date(ref.year, ref.month, 1);
  const leading = (first.getDay() + 6) % 7;
  const days = new Date(ref.year, ref.month + 1, 0).getDate();
  const count = Math.ceil((leading + days) / 7) * 7;
  const today = localDateKey(now);
  const cells: DayCell[] = [];
  for (let i = 0; i < count; i += 1) {
    const at = new Date(ref.year, ref.month, 1 - leading + i);
    const date = localDateKey(at);
    cells.push({ date, day: at.getDate(), otherMonth: at.getMonth() !== ref.month, today: date === today });
  }
  return cells;
}

/** Local midnight of the first cell to the last millisecond of the last one. */
export function gridSpan(cells: readonly DayCell[]): { from: number; to: number } {
  const [y, m, d] = cells[cells.length - 1].date.split('-').map(Number);
  return { from: dateStart(cells[0].date), to: new Date(y, m - 1, d + 1).getTime() - 1 };
}

/** Local midnight of a YYYY-MM-DD date. */
export function dateStart(date: string): number {
  const [y, m, d] = date.split('-').map(Number);
  return new Date(y, m - 1, d).getTime();
}

/** The month's name and year in the interface language, as "March 2031". */
export function monthTitle(ref: MonthRef, languageTag: string): string {
  return new Intl.DateTimeFormat(languageTag, { month: 'long', year: 'numeric' }).format(new Date(ref.year, ref.month, 1));
}

/** Short week-day names, Monday first. */
export function weekdayNames(languageTag: string): string[] {
  const format = new Intl.DateTimeFormat(languageTag, { weekday: 'short' });
  // 2024-01-01 was a Monday.
  return Array.from({ length: 7 }, (_, i) => format.format(new Date(2024, 0, 1 + i)));
}

/** A date as the writer reads it, as "9 March 2031". */
export function longDate(date: string, languageTag: string): string {
  return new Intl.DateTimeFormat(languageTag, { day: 'numeric', month: 'long', year: 'numeric' }).format(new Date(dateStart(date)));
}
