// What the editor page takes of the AI assistant: the rail buttons, the text
// preview and the page-long session, all light; the panel itself (chat,
// actions, parsing) loads the first time it is shown.
import type { Editor } from '@tiptap/core';
import { createElement, lazy, Suspense, useEffect, useRef } from 'react';
import { useI18n } from '../../i18n';
import { canDetach } from '../../platform/windowBridge';
import { useAppStore } from '../../shell/store';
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

/**
 * Keeps the AI panel's own window (when it has one) drawn from this editor and
 * runs the writer's actions from there here. Its code loads with the window.
 */
export function useAiPanelBridge(editor: Editor | null): void {
  const { t, locale } = useI18n();
  const env = useRef({ editor, t, locale });
  env.current = { editor, t, locale };
  const detached = useAppStore((s) => s.ui.rightPanelDetached);
  useEffect(() => {
    if (!detached || !canDetach()) return;
    let live = true;
    let stop = () => {};
    void import('./panel/aiPanelBridge').then((m) => {
      if (live) stop = m.startAiPanelBridge(() => env.current);
    });
    return () => {
      live = false;
      stop();
    };
  }, [detached]);
}
