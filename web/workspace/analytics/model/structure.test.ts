import { gateCount, noteWords, statusCounts, totalsOf, weekdayMeans, wordsByAct, wordsByChapter } from './structure';

const words = (n: number) => Array.from({ length: n }, (_, i) => `w${i}`).join(' ');

describe('the word gate', () => {
  const node = (label: string, description: string) => ({ data: { label, description } });
  const notes = { nodes: [node(words(5), words(20))], entries: [{ name: 'Mira', description: words(24) }] };

  it.each([
    ['scene words 60 and notes 50 open the page', 60, 110],
    ['scene words 40 and notes 50 keep it shut', 40, 90],
  ])('%s', (_name, sceneWords, count) => {
    expect(gateCount([{ wordCount: sceneWords }], noteWords(notes.nodes, notes.entries))).toBe(count);
  });

  it('counts a missing note text as no words, and Chinese notes by character', () => {
    expect(noteWords([{ data: undefined as never }, node('城堡', '')], [{ name: '', description: undefined as never }])).toBe(2);
  });
});

describe('figures of the structure', () => {
  const chapters = [
    { id: 'c1', title: 'Arrival' },
    { id: 'c2', title: 'Storm' },
    { id: 'c3', title: 'Empty' },
  ];
  const scenes = [
    { chapterId: 'c1', wordCount: 1200, act: 1, status: 'final' },
    { chapterId: 'c1', wordCount: 800, act: 2, status: 'draft' },
    { chapterId: 'c2', wordCount: 500, act: undefined as unknown as number, status: 'idea' },
    { chapterId: 'c2', wordCount: 300, act: 4, status: 'odd' },
  ];

  it('sums the words of each chapter in list order', () => {
    expect(wordsByChapter(chapters, scenes).map((c) => [c.position, c.words])).toEqual([
      [1, 2000],
      [2, 800],
      [3, 0],
    ]);
  });

  it('puts a scene without an act in act 1 and shows acts 1 to 3 that hold words', () => {
    expect(wordsByAct(scenes)).toEqual([
      { act: 1, words: 1700 },
      { act: 2, words: 800 },
    ]);
    expect(wordsByAct([])).toEqual([{ act: 1, words: 0 }]);
  });

  it('counts scenes by status and totals the project', () => {
    expect(statusCounts(scenes)).toEqual({ idea: 1, draft: 1, revision: 0, final: 1 });
    expect(totalsOf(chapters, scenes, [{ duration: 25 }, { duration: 40 }])).toEqual({ words: 2800, scenes: 4, chapters: 3, avgWordsPerScene: 700, writingMinutes: 65 });
  });

  it('means the words of the sessions on each weekday, Sunday first', () => {
    const sessions = [
      { date: '2026-04-12', words: 100 },
      { date: '2026-04-12', words: 201 },
      { date: '2026-04-15', words: 90 },
      { date: '2026-04-18', words: 40 },
    ];
    expect(weekdayMeans(sessions)).toEqual([151, 0, 0, 90, 0, 0, 40]);
    expect(weekdayMeans([])).toEqual([0, 0, 0, 0, 0, 0, 0]);
  });
});
