import { countDocWords, SEED_SCENE_DOCS } from './sceneDocs';
import { seedProjects, seedSceneRecords, seedScenes, seedSessions } from './tutorialSeed';

const expected: Record<string, number> = {
  'scene-1': 183,
  'scene-2': 102,
  'scene-3': 86,
  'scene-4': 107,
  'welcome-scene-5': 110,
  'welcome-scene-6': 82,
};

it.each(Object.entries(expected))('%s stores the word count of its own text (%i)', (id, words) => {
  const record = seedSceneRecords().find((r) => r.id === id)!;
  const recount = countDocWords(JSON.parse(record.content));
  expect(recount).toBe(words);
  expect(record.wordCount).toBe(recount);
  expect(seedScenes().find((s) => s.id === id)!.wordCount).toBe(recount);
});

it('the project counts the words of all six scenes', () => {
  expect(seedProjects()[0].words).toBe(670);
  expect(Object.keys(SEED_SCENE_DOCS)).toHaveLength(6);
});

it('counts runs and list items as the editor does', () => {
  const doc = {
    type: 'doc',
    content: [
      { type: 'paragraph', content: [{ type: 'text', text: 'Bold text ' }, { type: 'text', text: 'and ' }] },
      { type: 'bulletList', content: [{ type: 'listItem', content: [{ type: 'paragraph', content: [{ type: 'text', text: '  two  words ' }] }] }] },
      { type: 'paragraph' },
    ],
  };
  expect(countDocWords(doc)).toBe(5);
});

it('has two weeks of demo sessions ending on the seed date', () => {
  const sessions = seedSessions();
  expect(sessions).toHaveLength(14);
  expect(sessions[0]).toMatchObject({ id: 'demo-session-1', date: '2026-04-05', words: 80, duration: 10 });
  expect(sessions.slice(1, 3).map((s) => [s.words, s.duration])).toEqual([[117, 15], [154, 20]]);
  expect(sessions[13]).toMatchObject({ date: '2026-04-18', words: 201, duration: 11 });
});
