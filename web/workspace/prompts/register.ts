// Offers the ranked prompts to the dashboard's hero strip and to the chat's
// prompt chips once this module is loaded.
import { useAppStore } from '../../shell/store';
import { PROMPT_CHIPS, provideWritingPromptRanking } from '../ai/chat/promptChips';
import { providePromptEngine } from '../dashboard/dailyPrompt';
import { rankPrompts, resetTodaysPromptList } from './promptEngine';
import { showTodaysPrompt } from './todaysPrompt';

providePromptEngine({
  resetTodaysPromptList: (projectId) => resetTodaysPromptList(projectId),
  getTodaysPrompt: (input) => showTodaysPrompt(input),
});

// The chat asks for the open project, whose chapters and scenes the store holds.
provideWritingPromptRanking((input) => {
  const { activeProjectId, chapters, scenes } = useAppStore.getState().projects;
  const open = input.project.id === activeProjectId;
  return rankPrompts({ ...input, chapters: open ? chapters : [], scenes: open ? scenes : [] }, PROMPT_CHIPS).map((prompt) => prompt.text);
});
