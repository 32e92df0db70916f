// When the next writing reminder is due: the reminder time on the first of the
// chosen weekdays that is still ahead (0 = Sunday).

const SEARCH_DAYS = 8;

/** The next local instant at `time` ("HH:MM") on one of `days`, strictly after `now`; null when there is none. */
export function nextReminderAt(now: Date, time: string, days: readonly number[]): Date | null {
  const [hours, minutes] = time.split(':').map(Number);
  if (!Number.isInteger(hours) || !Number.isInteger(minutes) || days.length === 0) return null;
  const candidate = new Date(now);
  candidate.setHours(hours, minutes, 0, 0);
  for (let tries = 0; tries < SEARCH_DAYS; tries++) {
    if (candidate.getTime() > now.getTime() && days.includes(candidate.getDay())) return candidate;
    // By the calendar, not by 24 hours, so a change to or from summer time keeps the hour.
    candidate.setDate(candidate.getDate() + 1);
    candidate.setHours(hours, minutes, 0, 0);
  }
  return null;
}
