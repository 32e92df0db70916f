// What the editor page takes of the AI assistant: the rail buttons, the text
// preview and the page-long session, all light; the panel itself (chat,
// actions, parsing) loads the first time it is shown.
import { createElement, lazy, Suspense } from 'react';
import { registerEditorRightPanel, type EditorRightPanelProps } from '../editor/layout/rightPanelSlot';
import './panel/panel.css';

const LazyRightPanel = lazy(() => import('./panel/RightPanel').then((m) => ({ default: m.RightPanel })));

function RightPanelMount(props: EditorRightPanelProps) {
  return createElement(Suspense, { fallback: null }, createElement(LazyRightPanel, props));
}

registerEditorRightPanel(RightPanelMount);

export { TextPreviewBox as AiTextPreview } from './quick/TextPreviewBox';
export { RightRailButtons } from './panel/RightRailButtons';
export { useAiEditorSession } from './useAiEditorSession';
