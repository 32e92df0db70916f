// Asks for the text of a new comment: a comment without words is an empty card.
import { useState } from 'react';
import { useI18n } from '../../i18n';
import { Button, Modal } from '../../ui/kit';

export interface CommentBodyRequest {
  title: string;
  onSave: (body: string) => void;
}

export function CommentBodyDialog({ request, onClose }: { request: CommentBodyRequest | null; onClose: () => void }) {
  const { t } = useI18n();
  const [body, setBody] = useState('');
  const close = () => {
    setBody('');
    onClose();
  };
  const save = () => {
    if (!request || !body.trim()) return;
    request.onSave(body.trim());
    close();
  };
  return (
    <Modal isOpen={request !== null} onClose={close} title={request?.title} className="comment-body-modal">
      <textarea
        className="comments-reply-input"
        aria-label={t('editor.commentBodyLabel')}
        placeholder={t('editor.commentBodyPlaceholder')}
        rows={4}
        autoFocus
        value={body}
        onChange={(e) => setBody(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) save();
        }}
      />
      <div className="comment-body-modal__actions">
        <Button variant="ghost" onClick={close}>{t('common.cancel')}</Button>
        <Button variant="primary" disabled={!body.trim()} onClick={save}>{t('common.save')}</Button>
      </div>
    </Modal>
  );
}
