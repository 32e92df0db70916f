// The appointment form's values, how they start and what they store.
import type { LocalAppointment } from '@/data/functions/types';
import { localDateKey } from '@/workspace/dashboard/model/localDate';
import { isRecurrence, type Recurrence } from './recurrence';
import { safeColor } from './timeline';

export const HOUR_MS = 3_600_000;
export const APPOINTMENT_COLORS = ['', '#e86c6c', '#f5a623', '#50c878', '#5b9bd5', '#9b5de5', '#00b4d8'] as const;

export interface AppointmentValues {
  title: string;
  description: string;
  /** Local date and time as a date-time field holds it, "YYYY-MM-DDTHH:mm". */
  start: string;
  /** Empty when the appointment has no end of its own. */
  end: string;
  allDay: boolean;
  recurrence: Recurrence;
  /** Empty for the default colour. */
  color: string;
}

export type AppointmentInput = Omit<LocalAppointment, 'id' | 'createdAt'> & { id?: string };

export type FormProblem = 'titleRequired' | 'startRequired' | 'endBeforeStart';

const pad = (n: number) => String(n).padStart(2, '0');

/** An instant as a local date-time field's value. */
export function toFieldValue(ts: number): string {
  const at = new Date(ts);
  return `${localDateKey(at)}T${pad(at.getHours())}:${pad(at.getMinutes())}`;
}

/** A local date-time (or date) field's value as an instant; NaN when it is not one. */
export function fromFieldValue(value: string): number {
  const match = /^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2}))?$/.exec(value);
  if (!match) return Number.NaN;
  const [, y, m, d, h = '0', min = '0'] = match;
  return new Date(Number(y), Number(m) - 1, Number(d), Number(h), Number(min)).getTime();
}

/** A new appointment: 09:00 of the chosen date (now without one), for an hour. */
export function newAppointmentValues(selectedDate: string | null, now: Date = new Date()): AppointmentValues {
  const start = selectedDate ? fromFieldValue(`${selectedDate}T09:00`) : now.getTime();
  return { title: '', description: '', start: toFieldValue(start), end: toFieldValue(start + HOUR_MS), allDay: false, recurrence: 'none', color: '' };
}

export function appointmentValues(appointment: LocalAppointment): AppointmentValues {
  const color = safeColor(appointment.color, '');
  return {
    title: appointment.title ?? '',
    description: appointment.description ?? '',
    start: toFieldValue(appointment.startTs),
    end: Number.isFinite(appointment.endTs) ? toFieldValue(appointment.endTs) : '',
    allDay: appointment.allDay === true,
    recurrence: isRecurrence(appointment.recurrence) ? appointment.recurrence : 'none',
    color: (APPOINTMENT_COLORS as readonly string[]).includes(color) ? color : '',
  };
}

/** The first thing that keeps the values from being saved, or null. */
export function formProblem(values: AppointmentValues): FormProblem | null {
  if (values.title.trim() === '') return 'titleRequired';
  const start = fromFieldValue(values.allDay ? values.start.slice(0, 10) : values.start);
  if (!Number.isFinite(start)) return 'startRequired';
  if (!values.allDay && values.end !== '' && fromFieldValue(values.end) < start) return 'endBeforeStart';
  return null;
}

/**
 * The record to store. An all-day appointment covers its whole local day; a
 * timed one without an end lasts an hour.
 */
export function appointmentInput(values: AppointmentValues, id?: string): AppointmentInput | null {
  if (formProblem(values)) return null;
  let startTs: number;
  let endTs: number;
  if (values.allDay) {
    const day = values.start.slice(0, 10);
    startTs = fromFieldValue(day);
    const [y, m, d] = day.split('-').map(Number);
    endTs = new Date(y, m - 1, d + 1).getTime() - 1;
  } else {
    startTs = fromFieldValue(values.start);
    const end = values.end === '' ? Number.NaN : fromFieldValue(values.end);
    endTs = Number.isFinite(end) ? end : startTs + HOUR_MS;
  }
  const description = values.description.trim();
  // Present even when empty: the store merges an edit over the stored record,
  // and only an explicit undefined takes a cleared description or colour away.
  const input: AppointmentInput = {
    title: values.title.trim(),
    description: description || undefined,
    startTs,
    endTs,
    allDay: values.allDay,
    color: values.color || undefined,
    recurrence: values.recurrence,
  };
  if (id) input.id = id;
  return input;
}
