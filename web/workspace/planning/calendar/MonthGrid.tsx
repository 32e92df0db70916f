import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import type { LocalAppointment } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { longDate, type DayCell } from '../model/calendarMonth';
import { safeColor } from '../model/timeline';

const CHIPS_SHOWN = 3;

interface MonthGridProps {
  cells: readonly DayCell[];
  weekdays: readonly string[];
  languageTag: string;
  writingDays: ReadonlySet<string>;
  byDate: ReadonlyMap<string, LocalAppointment[]>;
  selectedDate: string | null;
  onSelect(date: string): void;
  onToggleWritingDay(date: string): void;
  /** A press on an appointment chip; the day itself is not selected by it. */
  onChipClick?(appointment: LocalAppointment): void;
}

/** Arrow keys move the focus a day or a week. */
const FOCUS_STEPS: Record<string, number> = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7 };

export function MonthGrid({ cells, weekdays, languageTag, writingDays, byDate, selectedDate, onSelect, onToggleWritingDay, onChipClick }: MonthGridProps) {
  const { t } = useI18n();
  const gridRef = useRef<HTMLDivElement | null>(null);
  const firstOfMonth = cells.find((c) => !c.otherMonth)?.date ?? cells[0].date;
  const [focused, setFocused] = useState(firstOfMonth);
  const focusIndex = Math.max(0, cells.findIndex((c) => c.date === focused));
  const moveFocus = useRef(false);

  // A new month brings the focus to its first day (or to today when shown).
  useEffect(() => {
    setFocused(cells.find((c) => c.today && !c.otherMonth)?.date ?? firstOfMonth);
  }, [cells, firstOfMonth]);
  useEffect(() => {
    if (!moveFocus.current) return;
    moveFocus.current = false;
    gridRef.current?.querySelector<HTMLElement>(`[data-date="${focused}"]`)?.focus();
  }, [focused]);

  const weeks = useMemo(() => Array.from({ length: cells.length / 7 }, (_, i) => cells.slice(i * 7, i * 7 + 7)), [cells]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>, cell: DayCell) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onSelect(cell.date);
    } else if (event.key === 'm' || event.key === 'M') {
      event.preventDefault();
      onToggleWritingDay(cell.date);
    } else if (event.key in FOCUS_STEPS) {
      event.preventDefault();
      const next = cells[focusIndex + FOCUS_STEPS[event.key]];
      if (next) {
        moveFocus.current = true;
        setFocused(next.date);
      }
    }
  };

  return (
    <div ref={gridRef} className="cal-grid" role="grid" aria-readonly="true">
      <div className="cal-grid__row cal-grid__weekdays" role="row">
        {weekdays.map((name) => (
          <div key={name} className="cal-grid__weekday" role="columnheader">
            {name}
          </div>
        ))}
      </div>
      {weeks.map((week) => (
        <div key={week[0].date} className="cal-grid__row" role="row">
          {week.map((cell) => {
            const list = byDate.get(cell.date) ?? [];
            const writing = writingDays.has(cell.date);
            const spoken = [
              longDate(cell.date, languageTag),
              writing ? t('planning.writingPlanMark') : null,
              list.length ? `${list.length} ${t('planning.appointments')}` : null,
            ]
              .filter(Boolean)
              .join(' — ');
            const classes = ['cal-day', cell.otherMonth && 'is-other-month', cell.today && 'is-today', selectedDate === cell.date && 'is-selected', writing && 'is-writing-day'];
            return (
              <div
                key={cell.date}
                className={classes.filter(Boolean).join(' ')}
                role="gridcell"
                tabIndex={cell.date === focused ? 0 : -1}
                aria-label={spoken}
                aria-selected={selectedDate === cell.date}
                data-date={cell.date}
                onFocus={() => setFocused(cell.date)}
                onClick={() => onSelect(cell.date)}
                onContextMenu={(event) => {
                  event.preventDefault();
                  onToggleWritingDay(cell.date);
                }}
                onKeyDown={(event) => onKeyDown(event, cell)}
              >
                <span className="cal-day__number">{cell.day}</span>
                {writing ? <span className="cal-day__writing" title={t('planning.writingPlanMark')} /> : null}
                <div className="cal-day__chips">
                  {list.slice(0, CHIPS_SHOWN).map((appointment) => (
                    <span
                      key={appointment.id}
                      className="cal-chip"
                      style={{ background: safeColor(appointment.color, 'var(--qs-panel2)') }}
                      onClick={(event) => {
                        event.stopPropagation();
                        onChipClick?.(appointment);
                      }}
                    >
                      {appointment.title}
                    </span>
                  ))}
                  {list.length > CHIPS_SHOWN ? <span className="cal-chip cal-chip--more">+{list.length - CHIPS_SHOWN}</span> : null}
                </div>
              </div>
            );
          })}
        </div>
      ))}
    </div>
  );
}
