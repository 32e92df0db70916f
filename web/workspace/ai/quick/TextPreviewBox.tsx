// The AI draft above the editor: it streams in here and reaches the scene
// only through "Insert into scene".
import type { Editor } from '@tiptap/core';
import { useI18n } from '../../../i18n';
import { Button } from '../../../ui/kit';
import { useAiPanel } from '../panel/panelStore';
import { acceptTextPreview, canAcceptTextPreview, dismissTextPreview } from './textPreview';

export function TextPreviewBox({ editor }: { editor: Editor | null }) {
  const { t } = useI18n();
  const preview = useAiPanel((s) => s.textPreview);
  if (!preview || (!preview.text && !preview.streaming && !preview.failed)) return null;
  return (
    <section className={`text-action-preview${preview.failed ? ' is-failed' : ''}`} aria-label={preview.title || t('editor.textPreviewTitle')} aria-busy={preview.streaming}>
      <div className="text-action-preview__header">
        <span>{preview.title || t('editor.textPreviewTitle')}</span>
        {preview.streaming && <span className="text-action-preview__streaming">{t('editor.textPreviewStreaming')}</span>}
      </div>
      <div className="text-action-preview__body">{preview.text || (preview.streaming ? '…' : '')}</div>
      <div className="text-action-preview__actions">
        <Button size="sm" variant="primary" disabled={!canAcceptTextPreview(preview, editor)} onClick={() => acceptTextPreview(editor, t)}>
          {t('editor.textPreviewAccept')}
        </Button>
        <Button size="sm" variant="ghost" disabled={preview.streaming} onClick={() => dismissTextPreview()}>
          {t('editor.textPreviewCancel')}
        </Button>
      </div>
    </section>
  );
}
