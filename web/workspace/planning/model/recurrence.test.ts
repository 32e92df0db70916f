import { appointmentIdOf, expandAppointment, MAX_OCCURRENCES } from './recurrence';

// A zone with daylight saving, so a step across the change shows whether the
// clock time holds. Set before the table below is built; each test file runs
// in a process of its own.
process.env.TZ = 'Europe/Berlin';

const local = (text: string) => new Date(text).getTime();
const show = (ts: number) => {
  const d = new Date(ts);
  const two = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}`;
};
const month = (y: number, m: number) => ({ from: new Date(y, m - 1, 1).getTime(), to: new Date(y, m, 1).getTime() - 1 });

function appointment(start: string, end: string, recurrence: unknown) {
  return { id: 'appt-1', title: 'Write', startTs: local(start), endTs: local(end), allDay: false, recurrence, createdAt: 0 };
}

describe('expanding an appointment over a range', () => {
  it.each([
    {
      name: 'daily, across the spring clock change, keeps 09:00',
      appt: appointment('2031-03-10T09:00', '2031-03-10T10:00', 'daily'),
      range: month(2031, 3),
      first: '2031-03-10 09:00',
      last: '2031-03-31 09:00',
      count: 22,
    },
    {
      name: 'weekly keeps the week day',
      appt: appointment('2031-03-03T18:30', '2031-03-03T19:00', 'weekly'),
      range: month(2031, 4),
      first: '2031-04-07 18:30',
      last: '2031-04-28 18:30',
      count: 4,
    },
    {
      name: 'monthly on the 31st falls on the last day of shorter months',
      appt: appointment('2031-01-31T09:00', '2031-01-31T10:00', 'monthly'),
      range: month(2031, 2),
      first: '2031-02-28 09:00',
      last: '2031-02-28 09:00',
      count: 1,
    },
    {
      name: 'monthly on the 31st returns to the 31st after a short month',
      appt: appointment('2031-01-31T09:00', '2031-01-31T10:00', 'monthly'),
      range: month(2031, 3),
      first: '2031-03-31 09:00',
      last: '2031-03-31 09:00',
      count: 1,
    },
    {
      name: 'yearly on 29 February shows on 28 February in a common year',
      appt: appointment('2028-02-29T12:00', '2028-02-29T13:00', 'yearly'),
      range: month(2029, 2),
      first: '2029-02-28 12:00',
      last: '2029-02-28 12:00',
      count: 1,
    },
    {
      name: 'yearly on 29 February is back on the 29th in the next leap year',
      appt: appointment('2028-02-29T12:00', '2028-02-29T13:00', 'yearly'),
      range: month(2032, 2),
      first: '2032-02-29 12:00',
      last: '2032-02-29 12:00',
      count: 1,
    },
    {
      name: 'a daily appointment begun years ago still shows',
      appt: appointment('2020-01-01T07:00', '2020-01-01T07:30', 'daily'),
      range: month(2031, 3),
      first: '2031-03-01 07:00',
      last: '2031-03-31 07:00',
      count: 31,
    },
    {
      name: 'a monthly appointment begun years ago still shows',
      appt: appointment('2019-05-15T20:00', '2019-05-15T21:00', 'monthly'),
      range: month(2031, 3),
      first: '2031-03-15 20:00',
      last: '2031-03-15 20:00',
      count: 1,
    },
    {
      name: 'an occurrence begun before the range that runs into it is kept',
      appt: appointment('2031-02-20T22:00', '2031-02-22T02:00', 'weekly'),
      range: month(2031, 3),
      first: '2031-02-27 22:00',
      last: '2031-03-27 22:00',
      count: 5,
    },
    {
      name: 'no repeat over several days is one occurrence',
      appt: appointment('2031-03-05T10:00', '2031-03-08T12:00', 'none'),
      range: month(2031, 3),
      first: '2031-03-05 10:00',
      last: '2031-03-05 10:00',
      count: 1,
    },
    {
      name: 'a missing rule counts as no repeat',
      appt: appointment('2031-03-05T10:00', '2031-03-05T11:00', undefined),
      range: month(2031, 4),
      first: null,
      last: null,
      count: 0,
    },
    {
      name: 'an unknown rule shows its first occurrence only',
      appt: appointment('2031-03-05T10:00', '2031-03-05T11:00', 'fortnightly'),
      range: { from: local('2031-03-01T00:00'), to: local('2031-12-31T23:59') },
      first: '2031-03-05 10:00',
      last: '2031-03-05 10:00',
      count: 1,
    },
    {
      name: 'an appointment that starts after the range has none',
      appt: appointment('2031-05-01T10:00', '2031-05-01T11:00', 'daily'),
      range: month(2031, 4),
      first: null,
      last: null,
      count: 0,
    },
  ])('$name', ({ appt, range, first, last, count }) => {
    const found = expandAppointment(appt, range.from, range.to);
    expect(found).toHaveLength(count);
    expect(found[0] ? show(found[0].startTs) : null).toBe(first);
    expect(found.at(-1) ? show(found.at(-1)!.startTs) : null).toBe(last);
    for (const occurrence of found) expect(occurrence.endTs - occurrence.startTs).toBe(appt.endTs - appt.startTs);
  });

  it('names each repeated occurrence after its appointment and start', () => {
    const [occurrence] = expandAppointment(appointment('2031-03-10T09:00', '2031-03-10T10:00', 'weekly'), local('2031-03-17T00:00'), local('2031-03-17T23:59'));
    expect(occurrence.id).toBe(`appt-1:${local('2031-03-17T09:00')}`);
    expect(appointmentIdOf(occurrence.id)).toBe('appt-1');
    expect(appointmentIdOf('appt-1')).toBe('appt-1');
  });

  it('stops at the occurrence limit over a very long range', () => {
    const found = expandAppointment(appointment('2031-01-01T09:00', '2031-01-01T09:30', 'daily'), local('2031-01-01T00:00'), local('2040-01-01T00:00'));
    expect(found).toHaveLength(MAX_OCCURRENCES);
  });

  it('treats an end stored before the start as no duration', () => {
    const found = expandAppointment(appointment('2031-03-10T09:00', '2031-03-10T08:00', 'none'), month(2031, 3).from, month(2031, 3).to);
    expect(found).toHaveLength(1);
  });
});
