// Occurrences of an appointment within a range of time. Every step is taken
// in calendar terms on the writer's local clock, so a daylight-saving change
// never moves a 09:00 appointment to 08:00 or 10:00.
import type { LocalAppointment } from '@/data/functions/types';

export const RECURRENCES = ['none', 'daily', 'weekly', 'monthly', 'yearly'] as const;
export type Recurrence = (typeof RECURRENCES)[number];

/** No range shows more than this many occurrences of one appointment. */
export const MAX_OCCURRENCES = 730;

export type AppointmentTimes = Pick<LocalAppointment, 'id' | 'startTs' | 'endTs' | 'recurrence'>;

function daysInMonth(year: number, month: number): number {
  return new Date(year, month + 1, 0).getDate();
}

/**
 * The start of occurrence n. Months and years keep the first start's day,
 * clamped to the last day of a shorter month: the 31st repeats on 28 or 29
 * February, 30 April and 31 May, and 29 February on 28 February in common
 * years, instead of rolling over into the next month and drifting from there.
 */
export function occurrenceStart(start: number, recurrence: Recurrence, n: number): number {
  const s = new Date(start);
  const [y, m, d, h, min, sec, ms] = [s.getFullYear(), s.getMonth(), s.getDate(), s.getHours(), s.getMinutes(), s.getSeconds(), s.getMilliseconds()];
  switch (recurrence) {
    case 'none':
      return start;
    case 'daily':
      return new Date(y, m, d + n, h, min, sec, ms).getTime();
    case 'weekly':
      return new Date(y, m, d + 7 * n, h, min, sec, ms).getTime();
    case 'monthly': {
      const year = y + Math.floor((m + n) / 12);
      const month = (((m + n) % 12) + 12) % 12;
      return new Date(year, month, Math.min(d, daysInMonth(year, month)), h, min, sec, ms).getTime();
    }
    case 'yearly':
      return new Date(y + n, m, Math.min(d, daysInMonth(y + n, m)), h, min, sec, ms).getTime();
  }
}

const DAY_MS = 86_400_000;

/**
 * An occurrence index at or a little before the first one that ends at or
 * after `from`; the caller steps forward from it. Old appointments therefore
 * cost a few steps, not one per day since they began.
 */
function firstIndexNear(start: number, recurrence: Recurrence, earliestStart: number): number {
  if (earliestStart <= start) return 0;
  const a = new Date(start);
  const b = new Date(earliestStart);
  const months = (b.getFullYear() - a.getFullYear()) * 12 + (b.getMonth() - a.getMonth());
  // One step back absorbs an hour of daylight saving and a month's clamped day.
  const estimate: Record<Exclude<Recurrence, 'none'>, number> = {
    daily: Math.floor((earliestStart - start) / DAY_MS),
    weekly: Math.floor((earliestStart - start) / (7 * DAY_MS)),
    monthly: months,
    yearly: b.getFullYear() - a.getFullYear(),
  };
  return Math.max(0, estimate[recurrence as Exclude<Recurrence, 'none'>] - 1);
}

export function isRecurrence(value: unknown): value is Recurrence {
  return typeof value === 'string' && (RECURRENCES as readonly string[]).includes(value);
}

/** Whether the appointment repeats at all (an unknown rule counts: it shows its first occurrence). */
export function isRepeating(appointment: Pick<LocalAppointment, 'recurrence'>): boolean {
  const rule = appointment.recurrence ?? 'none';
  return rule !== 'none';
}

/** The occurrence's own id: the appointment's id, a colon and its start. */
export function occurrenceId(appointmentId: string, startTs: number): string {
  return `${appointmentId}:${startTs}`;
}

/** The stored appointment an occurrence id belongs to. */
export function appointmentIdOf(id: string): string {
  const colon = id.lastIndexOf(':');
  return colon > 0 && /^-?\d+$/.test(id.slice(colon + 1)) ? id.slice(0, colon) : id;
}

/**
 * The occurrences of one appointment that touch [from, to]: each a copy with
 * its own start and end (a repeating one's id made by `occurrenceId`). A
 * stored end before the start counts as no duration.
 */
export function expandAppointment<T extends AppointmentTimes>(appointment: T, from: number, to: number): T[] {
  const duration = Math.max(0, appointment.endTs - appointment.startTs);
  const rule = appointment.recurrence ?? 'none';
  if (rule === 'none') {
    return appointment.startTs <= to && appointment.startTs + duration >= from ? [appointment] : [];
  }
  if (!isRecurrence(rule)) {
    const kept = appointment.startTs <= to && appointment.startTs + duration >= from;
    return kept ? [{ ...appointment, id: occurrenceId(appointment.id, appointment.startTs) }] : [];
  }
  const found: T[] = [];
  let n = firstIndexNear(appointment.startTs, rule, from - duration);
  for (let steps = 0; found.length < MAX_OCCURRENCES && steps < MAX_OCCURRENCES + 4; steps += 1, n += 1) {
    const start = occurrenceStart(appointment.startTs, rule, n);
    if (start > to) break;
    if (start + duration >= from) {
      found.push({ ...appointment, id: occurrenceId(appointment.id, start), startTs: start, endTs: start + duration });
    }
  }
  return found;
}

/** Every occurrence of the appointments in [from, to], earliest first. */
export function expandAppointments<T extends AppointmentTimes>(appointments: readonly T[], from: number, to: number): T[] {
  return appointments.flatMap((a) => expandAppointment(a, from, to)).sort((a, b) => a.startTs - b.startTs);
}
