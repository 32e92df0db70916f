// The writer's calendar is what counts: run these in a zone far from UTC so a
// UTC slip would show.
process.env.TZ = 'America/Los_Angeles';

import { localDateKey, shiftLocalDays } from './localDate';
import { computeStreak } from './streak';
import { dailyTotals, wordsPerSession } from './sessionTotals';
import { activityLevel, chartAxisTicks, chartBars, heatmapCells, CHART_DAYS, HEATMAP_CELLS } from './chartSeries';
import { deriveAllProjectFigures, deriveProjectFigures, progressPercent } from './projectFigures';

// Monday 15 June 2026, late evening: already the 16th in UTC.
const NOW = new Date(2026, 5, 15, 23, 30);
const day = (offset: number) => localDateKey(shiftLocalDays(NOW, offset));
const session = (offset: number, words: number) => ({ date: day(offset), words });

describe('local dates', () => {
  it('keys an evening instant by the local day, not the UTC one', () => {
    expect(NOW.toISOString().slice(0, 10)).toBe('2026-06-16');
    expect(localDateKey(NOW)).toBe('2026-06-15');
  });

  it('steps whole calendar days across a daylight-saving change', () => {
    // 8 March 2026 is 23 hours long in Los Angeles.
    const beforeChange = new Date(2026, 2, 7, 23, 30);
    expect(localDateKey(shiftLocalDays(beforeChange, 1))).toBe('2026-03-08');
    expect(localDateKey(shiftLocalDays(beforeChange, 2))).toBe('2026-03-09');
  });
});

describe('computeStreak', () => {
  it.each([
    ['no sessions', [], 0],
    ['today and the two days before', [session(0, 100), session(-1, 50), session(-2, 10)], 3],
    ['only yesterday and the day before', [session(-1, 100), session(-2, 100)], 2],
    ['only two days ago', [session(-2, 300)], 0],
    ['a gap breaks the run', [session(0, 10), session(-1, 10), session(-3, 10)], 2],
    ['zero-word sessions never count', [session(0, 0), session(-1, 0)], 0],
    ['a zero-word today does not hide yesterday', [session(0, 0), session(-1, 40), session(-2, 40)], 2],
    ['several sessions on one day count once', [session(0, 5), session(0, 7), session(-1, 3)], 2],
  ])('%s', (_name, sessions, expected) => {
    expect(computeStreak(sessions, NOW)).toBe(expected);
  });

  it('counts across the daylight-saving night', () => {
    const after = new Date(2026, 2, 9, 8, 0);
    const sessions = ['2026-03-07', '2026-03-08', '2026-03-09'].map((date) => ({ date, words: 10 }));
    expect(computeStreak(sessions, after)).toBe(3);
  });
});

describe('session figures', () => {
  it('sums words per date', () => {
    const totals = dailyTotals([session(0, 100), session(0, 25), session(-1, 7)]);
    expect(totals.get(day(0))).toBe(125);
    expect(totals.get(day(-1))).toBe(7);
  });

  it.each([
    ['no sessions', [], 0],
    ['zero-word sessions count in the average', [session(0, 100), session(-1, 0)], 50],
    ['rounds to whole words', [session(0, 1), session(0, 2)], 2],
  ])('words per session: %s', (_name, sessions, expected) => {
    expect(wordsPerSession(sessions)).toBe(expected);
  });
});

describe('chartBars', () => {
  it('gives fourteen days ending today, with no bar for a day without writing', () => {
    const bars = chartBars(new Map([[day(-20), 5000]]), NOW);
    expect(bars).toHaveLength(CHART_DAYS);
    expect(bars[0].date).toBe(day(-13));
    expect(bars[13].date).toBe('2026-06-15');
    expect(bars.every((bar) => bar.heightPercent === 0 && bar.total === 0)).toBe(true);
  });

  it('scales to the busiest day; a day with a few words stays visible, an idle day between stays empty', () => {
    const bars = chartBars(dailyTotals([session(0, 1000), session(-2, 500), session(-3, 30)]), NOW);
    expect(bars.slice(-4).map((b) => [b.total, b.heightPercent])).toEqual([[30, 8], [500, 50], [0, 0], [1000, 100]]);
  });

  it.each([
    ['no writing names only 0', 1, false, [0]],
    ['a busiest day of 1000 words', 1000, true, [0, 500, 1000]],
    ['a busiest day of 1 word', 1, true, [0, 1]],
    ['an odd top rounds the half', 7, true, [0, 4, 7]],
  ])('the value axis: %s', (_name, max, anyWriting, words) => {
    const ticks = chartAxisTicks(max as number, anyWriting as boolean);
    expect(ticks.map((t) => t.words)).toEqual(words);
    expect(ticks.every((t) => t.percent === ((t.words as number) / (max as number)) * 100)).toBe(true);
  });
});

describe('heatmap', () => {
  it.each([
    [0, 0.12], [-5, 0.12], [1, 0.28], [100, 0.28], [101, 0.45],
    [300, 0.45], [301, 0.65], [500, 0.65], [501, 1],
  ])('%i words give opacity %f', (words, opacity) => {
    expect(activityLevel(words)).toBe(opacity);
  });

  it.each([
    ['a Saturday: the last column ends today', new Date(2026, 5, 20, 12), 0],
    ['a Sunday: today and six empty days', new Date(2026, 5, 21, 12), 6],
    ['a Monday late at night', NOW, 5],
  ])('on %s', (_name, now, futureCells) => {
    const cells = heatmapCells(new Map([[localDateKey(now), 120]]), now);
    expect(cells).toHaveLength(HEATMAP_CELLS);
    expect(new Date(`${cells[0].date}T12:00:00`).getDay()).toBe(0);
    expect(cells.filter((c) => c.future)).toHaveLength(futureCells);
    const today = cells[HEATMAP_CELLS - 1 - futureCells];
    expect(today).toMatchObject({ date: localDateKey(now), total: 120, opacity: 0.45, future: false });
  });
});

describe('project figures', () => {
  const chapters = [
    { id: 'c1', projectId: 'p1' },
    { id: 'c2', projectId: 'p1' },
    { id: 'c3', projectId: 'p2' },
  ];
  const scenes = [
    { chapterId: 'c1', wordCount: 1200 },
    { chapterId: 'c2', wordCount: 300 },
    { chapterId: 'c3', wordCount: 40 },
    { chapterId: 'gone', wordCount: 999 },
    { chapterId: 'c2', wordCount: Number.NaN },
  ];

  it('follows the real chapters and scenes, not the stored zeros', () => {
    const project = { id: 'p1', words: 0, chapters: 0, progress: 0, goal: 3000 };
    expect(deriveProjectFigures(project, chapters, scenes)).toEqual({ words: 1500, chapters: 2, progress: 50 });
  });

  it('gives every project its own figures in one pass', () => {
    const figures = deriveAllProjectFigures(
      [{ id: 'p1', goal: 3000 }, { id: 'p2' , progress: 33 }, { id: 'empty', goal: 1000 }],
      chapters,
      scenes,
    );
    expect(Object.fromEntries(figures)).toEqual({
      p1: { words: 1500, chapters: 2, progress: 50 },
      p2: { words: 40, chapters: 1, progress: 33 },
      empty: { words: 0, chapters: 0, progress: 0 },
    });
  });

  it.each([
    ['half the goal', 45000, 90000, 0, 50],
    ['past the goal', 120000, 90000, 0, 100],
    ['no goal: the stored progress', 45000, undefined, 37.6, 38],
    ['a zero goal counts as none', 10, 0, 12, 12],
    ['stored progress out of range', 0, undefined, 180, 100],
  ])('progress: %s', (_name, words, goal, stored, expected) => {
    expect(progressPercent(words, goal, stored)).toBe(expected);
  });
});
