// What an answer would add, before anything is written: a bottom sheet on a
// phone-wide window, a dialog otherwise.
import { useI18n } from '../../../i18n';
import { useViewport } from '../../../shell/frame/useViewport';
import { BottomSheet, Button, Modal } from '../../../ui/kit';
import { CanvasSuggestionCard } from '../../ai/previews/CanvasSuggestionCard';
import type { Suggestion } from './model';
// The suggestion card's own look, also when the assistant's panel was never opened.
import '../../ai/panel/panel.css';

export interface BrainstormPreviewModalProps {
  suggestion: Suggestion | null;
  /** The grouping set in the request dialog. */
  strategy: string;
  busy: boolean;
  onCancel(): void;
  onRegenerate(): void;
  onAccept(): void;
}

export function BrainstormPreviewModal({ suggestion, strategy, busy, onCancel, onRegenerate, onAccept }: BrainstormPreviewModalProps) {
  const { t } = useI18n();
  const { isPhoneScreen } = useViewport();
  const open = suggestion !== null;
  const body = suggestion && (
    <div className="ai-preview-modal__content">
      <CanvasSuggestionCard
        nodeCount={suggestion.nodes.length}
        linkCount={suggestion.edges.length + (suggestion.links?.length ?? 0)}
        strategy={strategy}
        nodeLabels={suggestion.nodes.map((node) => node.label)}
        edgeLabels={[...suggestion.edges.map((edge) => edge.label ?? ''), ...(suggestion.links ?? []).map((link) => link.label ?? '')]}
      />
      <div className="ai-preview-modal__actions">
        <Button variant="ghost" disabled={busy} onClick={onCancel}>
          {t('canvas.previewCancel')}
        </Button>
        <Button variant="secondary" disabled={busy} onClick={onRegenerate}>
          {t('canvas.previewRegenerate')}
        </Button>
        <Button variant="primary" disabled={busy || suggestion.nodes.length === 0} onClick={onAccept}>
          {t('canvas.previewAccept')}
        </Button>
      </div>
    </div>
  );
  if (isPhoneScreen) {
    return (
      <BottomSheet open={open} onClose={onCancel} title={t('canvas.previewTitle')} maxHeight="92vh">
        {body}
      </BottomSheet>
    );
  }
  return (
    <Modal isOpen={open} onClose={onCancel} title={t('canvas.previewTitle')} className="ai-preview-modal">
      <Modal.Body>{body}</Modal.Body>
    </Modal>
  );
}
