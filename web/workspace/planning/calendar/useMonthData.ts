// What the calendar reads for one month: its writing days and the
// appointments of the grid, old repeating ones included, read again when an
// appointment is saved or deleted anywhere in the window.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { appEvents } from '@/data/events';
import type { LocalAppointment, LocalWritingPlan } from '@/data/functions/types';
import { dbListAppointments, dbListWritingPlans } from '../data/planningData';
import { gridSpan, monthGrid, monthKey, monthSpan, MONTH_READ_MARGIN_MS, type DayCell, type MonthRef } from '../model/calendarMonth';
import { expandAppointments, isRepeating } from '../model/recurrence';
import { localDateKey } from '@/workspace/dashboard/model/localDate';

export interface MonthData {
  cells: DayCell[];
  writingDays: ReadonlySet<string>;
  /** Occurrences by the local date they start on, over the whole grid. */
  byDate: ReadonlyMap<string, LocalAppointment[]>;
  /** The month's occurrences for the agenda. */
  monthOccurrences: LocalAppointment[];
  /** The stored appointments read for the month, by id. */
  stored: ReadonlyMap<string, LocalAppointment>;
  reload(): Promise<void>;
}

export function useMonthData(month: MonthRef): MonthData {
  const [plans, setPlans] = useState<LocalWritingPlan[]>([]);
  const [appointments, setAppointments] = useState<LocalAppointment[]>([]);
  const span = useMemo(() => monthSpan(month), [month]);

  const reload = useCallback(async () => {
    const from = span.from - MONTH_READ_MARGIN_MS;
    const to = span.to + MONTH_READ_MARGIN_MS;
    const [monthPlans, near, older] = await Promise.all([
      dbListWritingPlans(monthKey(month)),
      dbListAppointments(from, to),
      dbListAppointments(Number.MIN_SAFE_INTEGER, from - 1),
    ]);
    setPlans(monthPlans);
    setAppointments([...near, ...older.filter(isRepeating)]);
  }, [month, span]);

  useEffect(() => {
    let live = true;
    const load = () => {
      if (live) void reload();
    };
    load();
    appEvents.on('appointment:saved', load);
    appEvents.on('appointment:deleted', load);
    return () => {
      live = false;
      appEvents.off('appointment:saved', load);
      appEvents.off('appointment:deleted', load);
    };
  }, [reload]);

  return useMemo(() => {
    const cells = monthGrid(month);
    const grid = gridSpan(cells);
    const byDate = new Map<string, LocalAppointment[]>();
    for (const occurrence of expandAppointments(appointments, grid.from, grid.to)) {
      const date = localDateKey(new Date(occurrence.startTs));
      byDate.set(date, [...(byDate.get(date) ?? []), occurrence]);
    }
    const ofMonth = appointments.filter((a) => (a.startTs >= span.from && a.startTs <= span.to) || (isRepeating(a) && a.startTs < span.from));
    return {
      cells,
      writingDays: new Set(plans.map((p) => p.date)),
      byDate,
      monthOccurrences: expandAppointments(ofMonth, span.from, span.to),
      stored: new Map(appointments.map((a) => [a.id, a])),
      reload,
    };
  }, [month, span, plans, appointments, reload]);
}
