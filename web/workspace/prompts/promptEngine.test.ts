import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { builtInPrompts, PROMPT_CATEGORIES } from './builtInPrompts';
import { composePromptText, getTodaysPrompt, rankPrompts, resetTodaysPromptList, scorePrompt, type PromptContext } from './promptEngine';
import { showTodaysPrompt } from './todaysPrompt';

const PROJECT = 'p1';
const HISTORY = `quillstead:prompt-history:${PROJECT}`;
const TODAY = `quillstead:prompt-history:${PROJECT}:today`;

const chapter = (id: string, title = id) => ({ id, title });
const scenesIn = (chapterId: string, count: number) => Array.from({ length: count }, () => ({ chapterId }));

function context(shape: Partial<PromptContext> & { genre?: string } = {}): PromptContext {
  const { genre = '', ...rest } = shape;
  return { project: { id: PROJECT, genre }, chapters: [chapter('c1')], scenes: scenesIn('c1', 3), todayWordCount: 0, dailyGoal: 0, ...rest };
}

const TEXT_40 = 'The plan just failed. Your character must improvise — and the improvisation makes things worse.';

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2025, 2, 4, 9, 30));
});
afterEach(() => vi.useRealTimers());

describe('the built-in prompts', () => {
  it('are twenty per category in table order, with lengths inside their category\'s range', () => {
    const ranges: Record<string, [number, number]> = {
      scene_starter: [200, 400], character_moment: [400, 700], conflict_escalation: [500, 750], world_building: [350, 500],
      dialogue: [350, 600], introspection: [250, 450], plot_twist: [550, 750], sensory_detail: [150, 250], pacing: [600, 800],
      recovery: [150, 300], theme_exploration: [400, 600], relationship_dynamics: [500, 700], backstory: [450, 600],
      genre_craft: [500, 700], endings: [400, 700], subtext: [450, 600], revision_exercise: [250, 500], voice_style: [350, 500],
      character_depth: [400, 600], object_focus: [300, 500], location_detail: [300, 550],
    };
    expect(builtInPrompts).toHaveLength(420);
    builtInPrompts.forEach((prompt, index) => {
      expect(prompt.id).toBe(`builtin-${index}`);
      expect(prompt.category).toBe(PROMPT_CATEGORIES[Math.floor(index / 20)]);
      const [low, high] = ranges[prompt.category];
      expect(prompt.wordTarget % 50, prompt.id).toBe(0);
      expect(prompt.wordTarget >= low && prompt.wordTarget <= high, prompt.id).toBe(true);
      expect(prompt.tags.every((tag) => tag === tag.toLowerCase()), prompt.id).toBe(true);
    });
    expect(new Set(builtInPrompts.map((p) => p.text)).size).toBe(420);
    expect(builtInPrompts[340].tags).toEqual(['natural voice', 'diagnostic']);
  });
});

describe('urgency for the project as it is today', () => {
  const recovery = { id: 'builtin-180', category: 'recovery' } as const;
  const twist = { id: 'builtin-120', category: 'plot_twist' } as const;
  const conflict = { id: 'builtin-40', category: 'conflict_escalation' } as const;
  const starter = { id: 'builtin-0', category: 'scene_starter' } as const;

  it.each([
    // shape, recovery, plot twist, conflict, scene starter
    ['29 % of the goal, 4 scenes', { todayWordCount: 290, dailyGoal: 1000, scenes: scenesIn('c1', 4) }, 100, 60, 70, 70],
    ['exactly 30 %', { todayWordCount: 300, dailyGoal: 1000, scenes: scenesIn('c1', 4) }, 90, 60, 70, 70],
    ['exactly 60 %', { todayWordCount: 600, dailyGoal: 1000, scenes: scenesIn('c1', 4) }, 50, 60, 70, 70],
    ['no goal counts as met', { todayWordCount: 0, dailyGoal: 0, scenes: scenesIn('c1', 4) }, 50, 60, 70, 70],
    ['exactly 5 scenes', { dailyGoal: 0, scenes: scenesIn('c1', 5) }, 50, 80, 80, 70],
    ['a chapter without scenes', { dailyGoal: 0, chapters: [chapter('c1'), chapter('c2')], scenes: scenesIn('c1', 5) }, 50, 80, 95, 85],
  ])('%s', (_, shape, recoveryUrgency, twistUrgency, conflictUrgency, starterUrgency) => {
    const shaped = context(shape);
    const none = new Set<string>();
    expect([recovery, twist, conflict, starter].map((prompt) => scorePrompt(prompt, shaped, none).urgency)).toEqual([recoveryUrgency, twistUrgency, conflictUrgency, starterUrgency]);
  });

  it('a prompt used before loses 50 points against one that was not', () => {
    const shaped = context();
    expect(scorePrompt(starter, shaped, new Set()).urgency - scorePrompt(starter, shaped, new Set([starter.id])).urgency).toBe(50);
  });
});

describe('the ranking over project shapes', () => {
  it.each([
    {
      name: 'the worked example: 20 % written, three scenes, one empty chapter',
      shape: { todayWordCount: 200, dailyGoal: 1000, chapters: [chapter('c1', 'One'), chapter('c2', 'Two')], scenes: scenesIn('c1', 3), genre: 'Fantasy' },
      best: ['builtin-40', 'builtin-41', 'builtin-42', 'builtin-43', 'builtin-44'],
      // After the twenty conflict prompts (77) come the sensory ones (74).
      at20: 'builtin-140',
    },
    {
      name: 'goal met, four scenes, every chapter filled',
      shape: { todayWordCount: 900, dailyGoal: 900, scenes: scenesIn('c1', 4) },
      best: ['builtin-140', 'builtin-141', 'builtin-142', 'builtin-143', 'builtin-144'],
      // sensory 74, then introspection 72
      at20: 'builtin-100',
    },
    {
      name: 'nothing written yet today, four scenes',
      shape: { todayWordCount: 0, dailyGoal: 500, scenes: scenesIn('c1', 4) },
      // sensory 74 and recovery 72 tie with introspection, which comes first in the table
      best: ['builtin-140', 'builtin-141', 'builtin-142', 'builtin-143', 'builtin-144'],
      at20: 'builtin-100',
    },
  ])('$name', ({ shape, best, at20 }) => {
    const ranked = rankPrompts(context(shape), 21);
    expect(ranked.slice(0, 5).map((p) => p.id)).toEqual(best);
    expect(ranked[20].id).toBe(at20);
  });

  it('today\'s prompt for the worked example carries the genre and names the empty chapter', () => {
    const prompt = getTodaysPrompt(context({ todayWordCount: 200, dailyGoal: 1000, chapters: [chapter('c1', 'One'), chapter('c2', 'Two')], genre: 'Fantasy' }));
    expect(prompt).toEqual({
      id: 'builtin-40',
      text: `${TEXT_40} (Fantasy) (Consider: "Two" has no scenes yet.)`,
      category: 'conflict_escalation',
      tags: ['failure', 'escalation'],
      wordTarget: 700,
      urgencyScore: 85,
      inspirationScore: 65,
    });
  });

  it('a used prompt drops out of the lead', () => {
    localStorage.setItem(HISTORY, JSON.stringify(['builtin-140', 'builtin-141']));
    expect(rankPrompts(context({ dailyGoal: 0, scenes: scenesIn('c1', 4) }), 2).map((p) => p.id)).toEqual(['builtin-142', 'builtin-143']);
  });
});

describe('composed text', () => {
  it.each([
    ['no genre: the text alone', { genre: '' }, [], undefined, 'Go.'],
    ['the genre in brackets', { genre: 'Noir' }, [], undefined, 'Go. (Noir)'],
    ['a custom block replaces the genre and comes first', { genre: 'Noir' }, [], '  Mind the storm.  ', 'Mind the storm.\n\nGo.'],
    ['a blank block counts as none', { genre: 'Noir' }, [], '   ', 'Go. (Noir)'],
    ['three empty chapters: two named, "have"', { genre: '' }, [{ title: 'A' }, { title: 'B' }, { title: 'C' }], undefined, 'Go. (Consider: "A", "B" have no scenes yet.)'],
  ])('%s', (_, project, empty, block, expected) => {
    expect(composePromptText('Go.', project, empty, block)).toBe(expected);
  });
});

describe('today\'s list', () => {
  const shape = { dailyGoal: 0, scenes: scenesIn('c1', 4) };

  it('a list holding all twenty best still gives the best', () => {
    const twenty = rankPrompts(context(shape), 20).map((p) => p.id);
    localStorage.setItem(TODAY, JSON.stringify({ date: new Date().toDateString(), ids: twenty }));
    expect(getTodaysPrompt(context(shape)).id).toBe(twenty[0]);
  });

  it.each([
    ['yesterday\'s list is removed', JSON.stringify({ date: 'Mon Mar 03 2025', ids: ['builtin-140'] }), null],
    ['today\'s list stays', JSON.stringify({ date: 'Tue Mar 04 2025', ids: ['builtin-140'] }), 'kept'],
    ['the older bare array stays', JSON.stringify(['builtin-140']), 'kept'],
    ['an unreadable value is removed', '{not json', null],
  ])('%s', (_, stored, outcome) => {
    localStorage.setItem(TODAY, stored);
    resetTodaysPromptList(PROJECT);
    expect(localStorage.getItem(TODAY)).toBe(outcome === 'kept' ? stored : null);
  });
});

describe('the dashboard\'s prompt of the day', () => {
  const shape = { dailyGoal: 0, scenes: scenesIn('c1', 4) };
  const visit = () => {
    resetTodaysPromptList(PROJECT);
    return showTodaysPrompt(context(shape)).id;
  };

  it('stays the same through the day and is another one the next day', () => {
    const first = visit();
    expect(first).toBe('builtin-140');
    expect(JSON.parse(localStorage.getItem(TODAY)!)).toEqual({ date: 'Tue Mar 04 2025', ids: ['builtin-140'] });
    expect(JSON.parse(localStorage.getItem(HISTORY)!)).toEqual(['builtin-140']);

    vi.setSystemTime(new Date(2025, 2, 4, 23, 50));
    expect(visit()).toBe(first);

    vi.setSystemTime(new Date(2025, 2, 5, 0, 10));
    const second = visit();
    expect(second).toBe('builtin-141');
    expect(JSON.parse(localStorage.getItem(TODAY)!)).toEqual({ date: 'Wed Mar 05 2025', ids: ['builtin-141'] });
    expect(JSON.parse(localStorage.getItem(HISTORY)!)).toEqual(['builtin-140', 'builtin-141']);
  });

  it('an older bare list is carried into today\'s, and its prompts are skipped', () => {
    localStorage.setItem(TODAY, JSON.stringify(['builtin-140', 'builtin-141']));
    expect(visit()).toBe('builtin-142');
    expect(JSON.parse(localStorage.getItem(TODAY)!)).toEqual({ date: 'Tue Mar 04 2025', ids: ['builtin-140', 'builtin-141', 'builtin-142'] });
  });

  it('unreadable stored lists count as empty and are written anew', () => {
    localStorage.setItem(HISTORY, 'oops');
    localStorage.setItem(TODAY, '{"date": 4}');
    expect(visit()).toBe('builtin-140');
    expect(JSON.parse(localStorage.getItem(HISTORY)!)).toEqual(['builtin-140']);
  });
});
