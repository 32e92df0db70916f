import { useEffect, useRef, useState } from 'react';
import { appEvents } from '@/data/events';
import type { LocalAppointment } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { Button } from '@/ui/kit/Button';
import { Modal } from '@/ui/kit/Modal';
import { dbDeleteAppointment, dbUpsertAppointment } from '../data/planningData';
import type { WriteGuard } from '../hooks/useWriteGuard';
import {
  APPOINTMENT_COLORS,
  appointmentInput,
  appointmentValues,
  formProblem,
  newAppointmentValues,
  type AppointmentValues,
} from '../model/appointmentForm';
import { RECURRENCES, type Recurrence } from '../model/recurrence';

const RECURRENCE_LABELS: Record<Recurrence, string> = {
  none: 'planning.recurrenceNone',
  daily: 'planning.recurrenceDaily',
  weekly: 'planning.recurrenceWeekly',
  monthly: 'planning.recurrenceMonthly',
  yearly: 'planning.recurrenceYearly',
};

interface AppointmentFormProps {
  /** The stored appointment being edited, or null for a new one. */
  editing: LocalAppointment | null;
  selectedDate: string | null;
  onClose(): void;
  guard: WriteGuard;
}

export function AppointmentForm({ editing, selectedDate, onClose, guard }: AppointmentFormProps) {
  const { t } = useI18n();
  const [values, setValues] = useState<AppointmentValues>(() => (editing ? appointmentValues(editing) : newAppointmentValues(selectedDate)));
  const [saving, setSaving] = useState(false);
  const titleRef = useRef<HTMLInputElement | null>(null);
  useEffect(() => titleRef.current?.focus(), []);
  const set = <K extends keyof AppointmentValues>(key: K, value: AppointmentValues[K]) => setValues((v) => ({ ...v, [key]: value }));
  const problem = formProblem(values);

  const save = async () => {
    const input = appointmentInput(values, editing?.id);
    if (!input || saving) return;
    setSaving(true);
    const stored = await guard(dbUpsertAppointment(input));
    setSaving(false);
    if (!stored) return;
    appEvents.emit('appointment:saved', { id: stored.id });
    onClose();
  };
  const remove = async () => {
    if (!editing) return;
    await guard(dbDeleteAppointment(editing.id));
    appEvents.emit('appointment:deleted', { id: editing.id });
    onClose();
  };

  return (
    <Modal isOpen onClose={onClose} title={editing ? t('planning.editAppointment') : t('planning.newAppointment')} className="appt-form">
      <form
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <label className="appt-form__field">
          <span>{t('planning.apptTitle')}</span>
          <input ref={titleRef} value={values.title} onChange={(e) => set('title', e.target.value)} />
        </label>
        <label className="appt-form__field">
          <span>{t('planning.apptDescription')}</span>
          <textarea rows={2} value={values.description} onChange={(e) => set('description', e.target.value)} />
        </label>
        <div className="appt-form__times">
          <label className="appt-form__field">
            <span>{t('planning.apptStart')}</span>
            {values.allDay ? (
              <input type="date" value={values.start.slice(0, 10)} onChange={(e) => set('start', `${e.target.value}${values.start.slice(10)}`)} />
            ) : (
              <input type="datetime-local" value={values.start} onChange={(e) => set('start', e.target.value)} />
            )}
          </label>
          {values.allDay ? null : (
            <label className="appt-form__field">
              <span>{t('planning.apptEnd')}</span>
              <input type="datetime-local" value={values.end} aria-invalid={problem === 'endBeforeStart'} onChange={(e) => set('end', e.target.value)} />
            </label>
          )}
        </div>
        {problem === 'endBeforeStart' ? (
          <p className="appt-form__problem" role="alert">
            {t('planning.endBeforeStart')}
          </p>
        ) : null}
        <label className="appt-form__check">
          <input type="checkbox" checked={values.allDay} onChange={(e) => set('allDay', e.target.checked)} />
          <span>{t('planning.apptAllDay')}</span>
        </label>
        <label className="appt-form__field">
          <span>{t('planning.apptRecurrence')}</span>
          <select value={values.recurrence} onChange={(e) => set('recurrence', e.target.value as Recurrence)}>
            {RECURRENCES.map((rule) => (
              <option key={rule} value={rule}>
                {t(RECURRENCE_LABELS[rule])}
              </option>
            ))}
          </select>
        </label>
        <div className="appt-form__field" role="radiogroup" aria-label={t('planning.apptColor')}>
          <span>{t('planning.apptColor')}</span>
          <div className="appt-form__swatches">
            {APPOINTMENT_COLORS.map((color) => (
              <button
                key={color || 'default'}
                type="button"
                role="radio"
                aria-checked={values.color === color}
                aria-label={color || t('planning.colorDefault')}
                title={color || t('planning.colorDefault')}
                className={`appt-form__swatch${values.color === color ? ' is-on' : ''}`}
                style={{ background: color || 'var(--qs-panel)' }}
                onClick={() => set('color', color)}
              />
            ))}
          </div>
        </div>
        <footer className="appt-form__actions">
          {editing ? (
            <Button variant="danger" onClick={() => void remove()}>
              {t('common.delete')}
            </Button>
          ) : null}
          <Button variant="ghost" onClick={onClose}>
            {t('common.cancel')}
          </Button>
          <Button type="submit" variant="primary" disabled={saving || problem !== null}>
            {saving ? '…' : t('common.save')}
          </Button>
        </footer>
      </form>
    </Modal>
  );
}
