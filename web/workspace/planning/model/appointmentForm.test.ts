import { appointmentInput, appointmentValues, formProblem, fromFieldValue, HOUR_MS, newAppointmentValues, type AppointmentValues } from './appointmentForm';

const values = (fields: Partial<AppointmentValues>): AppointmentValues => ({
  title: 'Read-through', description: '', start: '2031-03-09T10:00', end: '2031-03-09T11:00', allDay: false, recurrence: 'none', color: '', ...fields,
});

describe('the appointment form', () => {
  it('starts a new appointment at 09:00 of the chosen day, for an hour', () => {
    expect(newAppointmentValues('2031-03-09')).toMatchObject({ start: '2031-03-09T09:00', end: '2031-03-09T10:00' });
    expect(newAppointmentValues(null, new Date(2031, 2, 9, 14, 25))).toMatchObject({ start: '2031-03-09T14:25', end: '2031-03-09T15:25' });
  });

  it.each([
    ['a blank title', values({ title: '   ' }), 'titleRequired'],
    ['no start', values({ start: '' }), 'startRequired'],
    ['an end before the start', values({ end: '2031-03-09T09:59' }), 'endBeforeStart'],
    ['an end at the start', values({ end: '2031-03-09T10:00' }), null],
    ['no end', values({ end: '' }), null],
    ['all day with an old end left in the hidden field', values({ allDay: true, end: '2031-03-01T00:00' }), null],
  ])('with %s: %s', (_name, v, problem) => {
    expect(formProblem(v)).toBe(problem);
  });

  it('refuses to build a record that ends before it starts', () => {
    expect(appointmentInput(values({ end: '2031-03-09T08:00' }))).toBeNull();
  });

  it('lasts an hour without an end, and a whole local day when all day', () => {
    const timed = appointmentInput(values({ end: '' }))!;
    expect(timed.endTs - timed.startTs).toBe(HOUR_MS);
    const allDay = appointmentInput(values({ allDay: true }))!;
    expect(allDay.startTs).toBe(new Date(2031, 2, 9).getTime());
    expect(allDay.endTs).toBe(new Date(2031, 2, 10).getTime() - 1);
  });

  it('trims the texts and names a cleared description and colour, so an edit takes them away', () => {
    const input = appointmentInput(values({ title: '  Read-through ', description: '  ', color: '' }), 'appt-1')!;
    expect(input.title).toBe('Read-through');
    expect('description' in input && input.description === undefined).toBe(true);
    expect('color' in input && input.color === undefined).toBe(true);
    expect(input.id).toBe('appt-1');
  });

  it('shows a stored appointment as it was saved, and an unsafe colour as the default', () => {
    const stored = { id: 'a', title: 'T', description: 'D', startTs: fromFieldValue('2031-03-09T10:00'), endTs: fromFieldValue('2031-03-09T12:30'), allDay: false, color: 'red;background:url(x)', recurrence: 'weekly', createdAt: 1 };
    expect(appointmentValues(stored)).toEqual({ title: 'T', description: 'D', start: '2031-03-09T10:00', end: '2031-03-09T12:30', allDay: false, recurrence: 'weekly', color: '' });
  });
});
