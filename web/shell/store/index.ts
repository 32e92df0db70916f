export { useAppStore, createAppStore, emptyStats } from './appStore';
export { accessCaps, canSeePage, isPageInScope, isParagraphOccupied } from './access';
export { readLastProjectId, readLastSceneId, rememberLastCanvas, takeLastCanvas } from './persisted';
export { DEMO_PROJECTS } from './projectsSlice';
export { TOAST_LIMIT, TOAST_LIFETIME_MS } from './uiSlice';
export type * from './types';
