import { useState } from 'react';
import type { LocalAppointment } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { Button } from '@/ui/kit/Button';
import { longDate } from '../model/calendarMonth';
import { isRepeating } from '../model/recurrence';
import { safeColor } from '../model/timeline';

interface AgendaPanelProps {
  selectedDate: string | null;
  languageTag: string;
  occurrences: readonly LocalAppointment[];
  onNew(): void;
  onEdit(occurrence: LocalAppointment): void;
  onDelete(occurrence: LocalAppointment): void;
}

export function AgendaPanel({ selectedDate, languageTag, occurrences, onNew, onEdit, onDelete }: AgendaPanelProps) {
  const { t } = useI18n();
  const [asking, setAsking] = useState<string | null>(null);
  return (
    <aside className="cal-agenda" aria-label={selectedDate ? longDate(selectedDate, languageTag) : t('planning.allAppointments')}>
      <header className="cal-agenda__head">
        <h3>{selectedDate ? longDate(selectedDate, languageTag) : t('planning.allAppointments')}</h3>
        <Button size="sm" onClick={onNew}>
          {`+ ${t('planning.newAppointment')}`}
        </Button>
      </header>
      {occurrences.length === 0 ? <p className="cal-agenda__empty">{t('planning.noAppointments')}</p> : null}
      <ul className="cal-agenda__list">
        {occurrences.map((occurrence) => (
          <li key={occurrence.id} className="cal-agenda__item" style={{ borderLeftColor: safeColor(occurrence.color, 'var(--qs-gold)') }}>
            <div className="cal-agenda__text">
              <strong>{occurrence.title}</strong>
              {occurrence.description ? <p>{occurrence.description}</p> : null}
            </div>
            {asking === occurrence.id ? (
              <div className="cal-agenda__confirm">
                <Button
                  size="xs"
                  variant="danger"
                  onClick={() => {
                    setAsking(null);
                    onDelete(occurrence);
                  }}
                >
                  {t('planning.yesDelete')}
                </Button>
                <Button size="xs" variant="ghost" onClick={() => setAsking(null)}>
                  {t('common.cancel')}
                </Button>
              </div>
            ) : (
              <div className="cal-agenda__actions">
                <button type="button" title={t('common.edit')} aria-label={t('common.edit')} onClick={() => onEdit(occurrence)}>
                  ✏
                </button>
                <button
                  type="button"
                  title={isRepeating(occurrence) ? t('planning.deleteRecurringWarn') : t('common.delete')}
                  aria-label={t('common.delete')}
                  onClick={() => setAsking(occurrence.id)}
                >
                  ×
                </button>
              </div>
            )}
          </li>
        ))}
      </ul>
    </aside>
  );
}
