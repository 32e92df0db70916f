// The canvas page: the project's canvases in the picker, then one board.
import { ReactFlowProvider } from '@xyflow/react';
import '@xyflow/react/dist/style.css';
import { useI18n } from '../../i18n';
import { useViewport } from '../../shell/frame/useViewport';
import { useAppStore } from '../../shell/store';
import { EmptyState } from '../../ui/kit';
import { CanvasBoard, type CanvasBoardProps } from './board/CanvasBoard';
import { CanvasSwitcher } from './board/CanvasSwitcher';
import { CanvasPicker } from './picker/CanvasPicker';
import { useCanvases } from './picker/useCanvases';
import './canvas.css';

export interface CanvasProps {
  /** Shown alone in the detached canvas window. */
  embeddedInDetached?: boolean;
  useBrainstorm?: CanvasBoardProps['useBrainstorm'];
}

export function Canvas({ embeddedInDetached = false, useBrainstorm }: CanvasProps) {
  const { t } = useI18n();
  const viewport = useViewport();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId) ?? null);
  const canvasList = useCanvases(projectId);
  const open = canvasList.canvases.find((c) => c.id === canvasList.openId) ?? null;

  let content;
  if (!projectId) content = <EmptyState title={t('canvas.noProject')} />;
  else if (!canvasList.loaded) content = null;
  else if (!open) content = <CanvasPicker projectId={projectId} canvasList={canvasList} />;
  else
    content = (
      <ReactFlowProvider key={open.id}>
        <CanvasSwitcher onBack={() => canvasList.open(null)} />
        <CanvasBoard
          projectId={projectId}
          projectTitle={project?.title ?? ''}
          canvas={open}
          canvases={canvasList.canvases}
          narrow={viewport.isMobileScreen}
          useBrainstorm={useBrainstorm}
        />
      </ReactFlowProvider>
    );
  return (
    <div className={`canvas-shell${embeddedInDetached ? ' canvas-shell--detached' : ''}`} data-project={projectId ?? undefined}>
      {content}
    </div>
  );
}
