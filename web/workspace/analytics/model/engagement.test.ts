import { endsOnCliffhanger, engagementPoints, recommendations } from './engagement';

describe('cliffhangers', () => {
  it.each([
    ['?! then a closing double quote and a space', 'He turned. "Who is there?!" ', true],
    ['an ellipsis', 'The door creaked open…', true],
    ['four exclamation marks', 'Run!!!!', true],
    ['a full stop', 'They slept.', false],
    ['a quoted full stop', 'She said "no".', false],
    ['ru: a question in guillemets', 'Она обернулась: «Кто там?»', true],
    ['zh: a full-width question mark', '我们该怎么办？', true],
    ['a question far from the end', `Why? ${'And then the night went on. '.repeat(6)}`, false],
  ])('%s', (_name, text, cliffhanger) => {
    expect(endsOnCliffhanger(text)).toBe(cliffhanger);
  });
});

describe('engagement points', () => {
  it('labels a scene by the first 14 characters of its title, or its number, and paces it against the mean length', () => {
    const points = engagementPoints(
      [
        { id: 'a', title: 'A very long scene title', wordCount: 1000, tension: 20 },
        { id: 'b', title: '', wordCount: 3000, tension: undefined as unknown as number },
      ],
      new Set(['b']),
    );
    expect(points).toEqual([
      { label: 'A very long sc', tension: 20, cliffhanger: false, pacing: 50 },
      { label: '#2', tension: 0, cliffhanger: true, pacing: 150 },
    ]);
  });
});

describe('recommendations', () => {
  const points = (tensions: number[], pacing: number[] = tensions.map(() => 100), cliffhanger = false) =>
    tensions.map((tension, i) => ({ label: `#${i + 1}`, tension, cliffhanger, pacing: pacing[i] }));
  const keys = (list: ReturnType<typeof recommendations>) => list.map((r) => r.key);

  it('ten scenes of tension 20 give a low middle act, no cliffhanger and a flat arc', () => {
    const list = recommendations({ points: points(Array(10).fill(20)), chapters: [], scenes: [] });
    expect(keys(list)).toEqual(['act2tension', 'nocliffhanger', 'flatarc']);
    expect(list[0].values).toEqual({ mean: 20 });
    expect(list[2].values).toEqual({ max: 20 });
  });

  it('names a chapter more than twice the mean and over 1000 words', () => {
    const chapters = ['One', 'Two', 'Three', 'Four'].map((title, i) => ({ id: `c${i}`, title }));
    const scenes = [500, 500, 500, 5000].map((wordCount, i) => ({ chapterId: `c${i}`, wordCount }));
    const list = recommendations({ points: points([60, 70, 80], undefined, true), chapters, scenes });
    expect(list).toEqual([{ key: 'longch-Four', message: 'recLongChapter', values: { title: 'Four', words: 5000, mean: 1625 } }]);
  });

  it('sees uneven scene lengths, and stays quiet about a lively story', () => {
    expect(keys(recommendations({ points: points([60, 70, 80, 90], [17, 17, 17, 348], true), chapters: [], scenes: [] }))).toEqual(['pacingvar']);
    expect(recommendations({ points: points([40, 60, 80, 90], undefined, true), chapters: [], scenes: [] })).toEqual([]);
  });
});
