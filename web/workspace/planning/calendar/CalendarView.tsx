import { useCallback, useMemo, useState } from 'react';
import { appEvents } from '@/data/events';
import type { LocalAppointment } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { dbDeleteAppointment, dbDeleteWritingPlan, dbUpsertWritingPlan } from '../data/planningData';
import type { WriteGuard } from '../hooks/useWriteGuard';
import { monthOf, monthTitle, stepMonth, weekdayNames, type MonthRef } from '../model/calendarMonth';
import { appointmentIdOf } from '../model/recurrence';
import { AgendaPanel } from './AgendaPanel';
import { AppointmentForm } from './AppointmentForm';
import { MonthGrid } from './MonthGrid';
import { useMonthData } from './useMonthData';
import { WritingTracker } from './WritingTracker';

interface CalendarViewProps {
  projectId: string;
  dailyGoal: number;
  languageTag: string;
  guard: WriteGuard;
}

type FormState = { editing: LocalAppointment | null } | null;

export function CalendarView({ projectId, dailyGoal, languageTag, guard }: CalendarViewProps) {
  const { t } = useI18n();
  const [month, setMonth] = useState<MonthRef>(() => monthOf(new Date()));
  const [selectedDate, setSelectedDate] = useState<string | null>(null);
  const [form, setForm] = useState<FormState>(null);
  const data = useMonthData(month);
  const weekdays = useMemo(() => weekdayNames(languageTag), [languageTag]);

  // A day of the month left behind would leave the agenda empty for no visible reason.
  const step = (delta: number) => {
    setMonth((current) => stepMonth(current, delta));
    setSelectedDate(null);
  };

  const toggleWritingDay = useCallback(
    async (date: string) => {
      if (data.writingDays.has(date)) await guard(dbDeleteWritingPlan(date));
      // A writing day belongs to no project: it is the writer's, whatever the book.
      else await guard(dbUpsertWritingPlan(date, 'writing', ''));
      await data.reload();
    },
    [data, guard],
  );

  const agenda = selectedDate ? (data.byDate.get(selectedDate) ?? []) : data.monthOccurrences;

  const edit = (occurrence: LocalAppointment) => {
    const stored = data.stored.get(appointmentIdOf(occurrence.id));
    if (stored) setForm({ editing: stored });
  };
  const remove = async (occurrence: LocalAppointment) => {
    const id = appointmentIdOf(occurrence.id);
    await guard(dbDeleteAppointment(id));
    appEvents.emit('appointment:deleted', { id });
  };

  return (
    <div className="plan-calendar">
      <WritingTracker projectId={projectId} dailyGoal={dailyGoal} languageTag={languageTag} />
      <div className="cal-month">
        <header className="cal-month__head">
          <button type="button" className="cal-month__step" aria-label={t('planning.prevMonth')} title={t('planning.prevMonth')} onClick={() => step(-1)}>
            ‹
          </button>
          <h3 className="cal-month__title" aria-live="polite">
            {monthTitle(month, languageTag)}
          </h3>
          <button type="button" className="cal-month__step" aria-label={t('planning.nextMonth')} title={t('planning.nextMonth')} onClick={() => step(1)}>
            ›
          </button>
        </header>
        <div className="cal-month__body">
          <div className="cal-month__grid">
            <MonthGrid
              cells={data.cells}
              weekdays={weekdays}
              languageTag={languageTag}
              writingDays={data.writingDays}
              byDate={data.byDate}
              selectedDate={selectedDate}
              onSelect={setSelectedDate}
              onToggleWritingDay={(date) => void toggleWritingDay(date)}
            />
            <p className="cal-month__hint">{t('planning.calendarHint')}</p>
          </div>
          <AgendaPanel
            selectedDate={selectedDate}
            languageTag={languageTag}
            occurrences={agenda}
            onNew={() => setForm({ editing: null })}
            onEdit={edit}
            onDelete={(occurrence) => void remove(occurrence)}
          />
        </div>
      </div>
      {form ? <AppointmentForm editing={form.editing} selectedDate={selectedDate} onClose={() => setForm(null)} guard={guard} /> : null}
    </div>
  );
}
