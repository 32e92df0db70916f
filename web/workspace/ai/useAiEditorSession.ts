// What the AI keeps for the life of the editor page: the project's chat
// sessions loaded and written back, and the panel's state cleared when the
// page goes.
import { useEffect } from 'react';
import { useAppStore } from '../../shell/store';
import { keepProjectChat } from './chat/sessions';
import { resetAiPanel } from './panel/panelStore';
import { stopAnalyses } from './quick/analysis';
import { dismissTextPreview } from './quick/textPreview';

export function useAiEditorSession(): void {
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  useEffect(() => keepProjectChat(projectId), [projectId]);
  useEffect(
    () => () => {
      stopAnalyses();
      dismissTextPreview();
      resetAiPanel();
    },
    [],
  );
}
