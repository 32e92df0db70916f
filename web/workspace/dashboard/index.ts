// Today's prompt in the hero strip comes from the prompt ranking.
import '../prompts/register';
export { DashboardPage, Dashboard, default } from './DashboardPage';
export { computeStreak } from './model/streak';
export { localDateKey } from './model/localDate';
export { sanitizeCover, coverStyle, COVER_PRESET_IDS } from './model/covers';
export { haptic, hapticPatterns } from './model/haptics';
export { makeUuid as makeProjectId } from '@/data/ids';
export { PROJECT_TEMPLATES } from './model/templates';
export { usePenName } from './hooks/usePenName';
export { usePullToRefresh } from './hooks/usePullToRefresh';
export { providePromptEngine } from './dailyPrompt';
