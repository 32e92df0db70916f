import { beforeEach, describe, expect, it } from 'vitest';
import type { LocalChapter, LocalProject, LocalScene } from '../../data/functions/types';
import { useAppStore } from '../../shell/store';
import { writingPromptChips } from '../ai/chat/promptChips';
import { currentPromptEngine } from '../dashboard/dailyPrompt';
import './register';

const project = { id: 'p-reg', title: 'Harbour', genre: '' } as LocalProject;
const chapters = [{ id: 'c1', title: 'One' }, { id: 'c2', title: 'Two' }] as LocalChapter[];
const scene = (id: string, chapterId: string) => ({ id, chapterId, title: id }) as LocalScene;

beforeEach(() => {
  localStorage.clear();
  const { projects } = useAppStore.getState();
  projects.setProjects([project]);
  projects.setActiveProject(project.id);
  projects.setChapters(chapters);
});

describe('the prompts once offered', () => {
  it('the chat chips rank for the open project\'s chapters and scenes as the store holds them', () => {
    useAppStore.getState().projects.setScenes([scene('s1', 'c1')]);
    // An empty chapter lifts the conflict prompts (50 + 20 + 15) above the sensory ones.
    const withEmpty = writingPromptChips(project, 1000);
    expect(withEmpty.map((chip) => chip.text)).toEqual([
      'The plan just failed. Your character must improvise — and the improvisation makes things worse. (Consider: "Two" has no scenes yet.)',
      'An ally changes sides at the worst moment. (Consider: "Two" has no scenes yet.)',
      'Add a clock: your character now has half the time they thought. (Consider: "Two" has no scenes yet.)',
    ]);
    expect(withEmpty[0].label).toBe('The plan just failed. Your character must improv…');

    useAppStore.getState().projects.setScenes([scene('s1', 'c1'), scene('s2', 'c2')]);
    expect(writingPromptChips(project, 1000)[0].text).toBe("Rewrite your last scene's key moment using only smell, sound, and touch — no visual description.");
  });

  it('the dashboard gets the prompt of the day, which enters the project\'s history', () => {
    const engine = currentPromptEngine()!;
    engine.resetTodaysPromptList(project.id);
    const prompt = engine.getTodaysPrompt({ project, chapters, scenes: [scene('s1', 'c1'), scene('s2', 'c2')], todayWordCount: 0, dailyGoal: 0 });
    expect(prompt?.id).toBe('builtin-140');
    expect(JSON.parse(localStorage.getItem(`quillstead:prompt-history:${project.id}`)!)).toEqual(['builtin-140']);
  });
});
