import { gridSpan, monthGrid, monthKey, stepMonth } from './calendarMonth';

describe('the month grid', () => {
  it.each([
    // March 2031 begins on a Saturday: five days of February lead.
    [{ year: 2031, month: 2 }, 5, 42, '2031-02-24', '2031-04-06'],
    // February 2027 begins on a Monday and has four whole weeks.
    [{ year: 2027, month: 1 }, 0, 28, '2027-02-01', '2027-02-28'],
    // August 2027 begins on a Sunday.
    [{ year: 2027, month: 7 }, 6, 42, '2027-07-26', '2027-09-05'],
  ])('%o starts on the Monday before, with %i leading days and %i cells', (ref, leading, count, first, last) => {
    const cells = monthGrid(ref, new Date(2031, 2, 9));
    expect(cells).toHaveLength(count);
    expect(cells.filter((c, i) => i < leading && c.otherMonth)).toHaveLength(leading);
    expect(cells[leading].day).toBe(1);
    expect(cells[0].date).toBe(first);
    expect(cells.at(-1)!.date).toBe(last);
  });

  it('marks today', () => {
    const cells = monthGrid({ year: 2031, month: 2 }, new Date(2031, 2, 9, 23, 50));
    expect(cells.filter((c) => c.today).map((c) => c.date)).toEqual(['2031-03-09']);
  });

  it('steps across year ends', () => {
    expect(stepMonth({ year: 2031, month: 11 }, 1)).toEqual({ year: 2032, month: 0 });
    expect(stepMonth({ year: 2031, month: 0 }, -1)).toEqual({ year: 2030, month: 11 });
    expect(monthKey({ year: 2031, month: 2 })).toBe('2031-03');
  });

  it('spans from the first cell’s midnight to the end of the last cell’s day', () => {
    const span = gridSpan(monthGrid({ year: 2031, month: 2 }));
    expect(new Date(span.from)).toEqual(new Date(2031, 1, 24));
    expect(new Date(span.to + 1)).toEqual(new Date(2031, 3, 7));
  });
});
