// Sessions, the chart and the streak all speak in the writer's own calendar
// days, never UTC: an evening session belongs to the evening's date.

/** YYYY-MM-DD of the instant in the local time zone. */
export function localDateKey(date: Date): string {
  const y = date.getFullYear();
  const m = String(date.getMonth() + 1).padStart(2, '0');
  const d = String(date.getDate()).padStart(2, '0');
  return `${y}-${m}-${d}`;
}

/** Local midnight of the day `days` away; stepping by calendar days keeps DST days whole. */
export function shiftLocalDays(date: Date, days: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);
}
