// The AI assistant: what other features and pages take of it.
export { AiTextPreview, RightRailButtons, useAiEditorSession } from './editorMount';
export { RightPanel } from './panel/RightPanel';
export { registerCommentsPanel } from './panel/commentsSlot';
export { panelSnapshot, handlePanelIntent, type PanelSnapshot, type PanelIntent } from './panel/snapshot';
export { runFromTemplate } from './quick/aiActions';
export { WriterMemoryPanel } from './memory/WriterMemoryPanel';
export { provideSmartLayout } from './actions';
export { provideWritingPromptRanking } from './chat/promptChips';
