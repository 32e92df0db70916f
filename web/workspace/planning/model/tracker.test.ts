import { dayStreak, goalFill, trackerFigures } from './tracker';

const now = new Date(2031, 2, 9, 15, 0); // 9 March 2031, afternoon

describe('the writing tracker', () => {
  it.each([
    ['sessions today and the two days before', ['2031-03-09', '2031-03-08', '2031-03-07'], 3],
    ['no session today, yesterday and the day before', ['2031-03-08', '2031-03-07'], 2],
    ['a gap yesterday ends the walk at today', ['2031-03-09', '2031-03-07'], 1],
    ['only two days ago', ['2031-03-07'], 0],
    ['none at all', [], 0],
    ['across a month end', ['2031-03-01', '2031-02-28', '2031-02-27'], 0],
  ])('counts the streak: %s', (_name, dates, expected) => {
    expect(dayStreak(new Set(dates), now)).toBe(expected);
  });

  it('stops the streak once it passes a year', () => {
    const dates = new Set<string>();
    for (let i = 0; i < 500; i += 1) {
      const d = new Date(2031, 2, 9 - i);
      dates.add(`${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`);
    }
    expect(dayStreak(dates, now)).toBe(366);
  });

  it('adds up today and the month, and counts the month’s distinct days', () => {
    const sessions = [
      { date: '2031-03-09', words: 300 },
      { date: '2031-03-09', words: 200 },
      { date: '2031-03-02', words: 1000 },
      { date: '2031-02-28', words: 999 },
    ];
    expect(trackerFigures(sessions, now)).toEqual({ streak: 1, today: 500, month: 1500, daysWritten: 2 });
    expect(goalFill(500, 1000)).toBe(0.5);
    expect(goalFill(2500, 1000)).toBe(1);
    expect(goalFill(500, 0)).toBeNull();
  });

  it('uses the local date of a late-evening session', () => {
    const lateEvening = new Date(2031, 2, 9, 23, 30);
    expect(trackerFigures([{ date: '2031-03-09', words: 40 }], lateEvening).today).toBe(40);
  });
});
