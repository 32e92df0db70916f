import { recordLexicalScore, parseLexicalLog } from './lexicalLog';
import { completionOf, consistencyOf, gradeOf, pacingOf, scoreboardOf, scoreTrend } from './scoreboard';

const scene = (wordCount: number, status = 'draft') => ({ wordCount, status });
// Noon, so that the local date is the same as the UTC date in every zone but the extremes.
const NOON = new Date('2026-04-18T12:00:00.000Z');
const localNoon = new Date(2026, 3, 18, 12, 0, 0);

describe('completion, pacing and the grade', () => {
  it.each([
    ['two final scenes of four', [scene(1000, 'final'), scene(3000, 'final'), scene(1000), scene(3000)], 50],
    ['no scenes', [], 0],
  ])('completion: %s', (_name, scenes, completion) => {
    expect(completionOf(scenes)).toBe(completion);
  });

  it.each([
    ['scenes of 1000 and 3000 words', [scene(1000), scene(3000)], 50],
    ['a single scene', [scene(4000)], 50],
    ['no words at all', [scene(0), scene(0)], 50],
    ['scenes of equal length', [scene(800), scene(800), scene(800)], 100],
    ['one long scene among empty ones', [scene(0), scene(0), scene(0), scene(9000)], 0],
  ])('pacing: %s', (_name, scenes, pacing) => {
    expect(pacingOf(scenes)).toBe(pacing);
  });

  it('weighs completion 0.4, pacing and vocabulary 0.3 each: no texts gives 20 + 15 + 15 = 50, a D', () => {
    const scenes = [scene(1000, 'final'), scene(3000, 'final'), scene(1000), scene(3000)];
    expect(scoreboardOf(scenes, [], null, NOON)).toEqual({ grade: 'D', score: 50, completion: 50, pacing: 50, lexicalQuality: 50, consistency: 0 });
  });

  it.each([
    [90, 'A'],
    [89, 'B'],
    [75, 'B'],
    [74, 'C'],
    [60, 'C'],
    [59, 'D'],
    [45, 'D'],
    [44, 'F'],
  ])('%i is grade %s', (score, grade) => {
    expect(gradeOf(score)).toBe(grade);
  });
});

describe('writing regularity, with a fixed clock', () => {
  const day = (d: string) => ({ date: d });

  it('counts distinct days over the span since the first session: 3 days, the first 9.5 days ago, give 3 / 11', () => {
    expect(consistencyOf([day('2026-04-09'), day('2026-04-12'), day('2026-04-12'), day('2026-04-18')], localNoon)).toBe(27);
  });

  it('counts only the days of the last 30: a month of old sessions is not regular writing', () => {
    const january = Array.from({ length: 30 }, (_, i) => day(`2025-01-${String(i + 1).padStart(2, '0')}`));
    expect(consistencyOf(january, localNoon)).toBe(0);
    expect(consistencyOf([...january, day('2026-04-01'), day('2026-04-10'), day('2026-04-18')], localNoon)).toBe(10);
  });

  it('is full for a writer who wrote on each of the last 30 days, and 0 without sessions', () => {
    const month = Array.from({ length: 30 }, (_, i) => day(new Date(2026, 3, 18 - i).toLocaleDateString('sv')));
    expect(consistencyOf(month, localNoon)).toBe(100);
    expect(consistencyOf([], localNoon)).toBe(0);
  });
});

describe('the score trend', () => {
  it('gives eight weekly points, each with the vocabulary score logged by that week, else the current one', () => {
    const log = [
      { date: '2026-03-01', score: 40 },
      { date: '2026-04-01', score: 80 },
    ];
    // Completion 50 and pacing 50 give 35; the vocabulary adds 0.3 of its score.
    expect(scoreTrend({ completion: 50, pacing: 50 }, log, 60, NOON)).toEqual([
      { label: '2/28', score: 53, grade: 'D' },
      { label: '3/7', score: 47, grade: 'D' },
      { label: '3/14', score: 47, grade: 'D' },
      { label: '3/21', score: 47, grade: 'D' },
      { label: '3/28', score: 47, grade: 'D' },
      { label: '4/4', score: 59, grade: 'D' },
      { label: '4/11', score: 59, grade: 'D' },
      { label: '4/18', score: 59, grade: 'D' },
    ]);
  });

  it('falls back on 50 without a log or a current score', () => {
    expect(scoreTrend({ completion: 100, pacing: 100 }, [], null, NOON).map((p) => p.score)).toEqual(Array(8).fill(85));
  });
});

describe('the vocabulary score log', () => {
  it('keeps one entry for today however often it is written, and drops entries older than 90 days', () => {
    const morning = new Date('2026-04-18T08:00:00.000Z');
    let log = recordLexicalScore([{ date: '2026-01-01', score: 30 }, { date: '2026-04-17', score: 40 }], 55, morning);
    log = recordLexicalScore(log, 60, new Date('2026-04-18T20:00:00.000Z'));
    expect(log).toEqual([
      { date: '2026-04-17', score: 40 },
      { date: '2026-04-18', score: 60 },
    ]);
  });

  it.each([
    ['not JSON', '{oops', []],
    ['not a list', '{"date":"2026-04-01"}', []],
    ['nothing stored', null, []],
    [
      'unsorted, with a bad entry',
      '[{"date":"2026-04-02","score":70},{"date":"yesterday","score":1},{"date":"2026-04-01","score":60}]',
      [
        { date: '2026-04-01', score: 60 },
        { date: '2026-04-02', score: 70 },
      ],
    ],
  ])('reads a stored log that is %s', (_name, raw, log) => {
    expect(parseLexicalLog(raw)).toEqual(log);
  });
});
