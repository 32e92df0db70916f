// The editor page and what the frame and other pages call of it.
import { appEvents } from '../../data/events';
import { setSceneDocSeeder } from '../../data/functions/replace';
import { seedSceneCrdtDoc } from './core';
// Codex entries the editor changes reach the codex document too.
import '../codex/data/docMirror';
// The chat's prompt chips come from the prompt ranking.
import '../prompts/register';

// Restores and imports rebuild a scene's CRDT document from its new record.
setSceneDocSeeder((projectId, sceneId, content) => {
  seedSceneCrdtDoc(projectId, sceneId, content);
  // An editor bound to the document it replaced binds the new one.
  appEvents.emit('crdt:remote-applied', { projectId, docType: 'scene', docId: sceneId });
});

export { EditorPage } from './page/EditorPage';
export { SaveStatusLabel } from './page/SaveStatusLabel';
export { EditorPage as default } from './page/EditorPage';
export { flushPendingSceneSave } from '../../shell/frame/pendingSaves';
export { AUTOSAVE_DELAY_MS } from './page/saveController';
export { registerEditorRightPanel } from './layout/rightPanelSlot';
export type { EditorRightPanelProps } from './layout/rightPanelSlot';
export { EDITOR_TOUR_KEY } from './tour/EditorTour';
