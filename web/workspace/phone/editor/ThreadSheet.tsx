// A comment's thread on the phone: its quote, body and replies, and what can
// be done with it (show in text, accept or reject an AI comment, done or
// resolve, delete, reply).
import { useEffect, useState } from 'react';
import { dbGetCommentById, dbGetComments, dbResolveComment, dbSetDone, dbSoftDeleteComment, onCommentChange } from '../../../data/functions';
import type { LocalComment } from '../../../data/functions/types';
import { BigButton } from '../../../shell/phone/blocks';
import { useAppStore } from '../../../shell/store';
import { BottomSheet } from '../../../ui/kit';
import { acceptAiComment, addReply, rejectAiComment } from '../../comments/commentOps';
import { useCurrentCommenter } from '../../comments/useCommentContext';
import { ageText } from '../model/scenes';
import { useMobileText } from '../useMobileText';

function useThread(id: string | null): { root: LocalComment | null; replies: LocalComment[] } {
  const [, setVersion] = useState(0);
  useEffect(() => onCommentChange(() => setVersion((n) => n + 1)), []);
  const root = id ? (dbGetCommentById(id) ?? null) : null;
  if (!root || root.deletedAt) return { root: null, replies: [] };
  const replies = dbGetComments(root.projectId)
    .filter((c) => c.parentId === root.id)
    .sort((a, b) => a.createdAt.localeCompare(b.createdAt));
  return { root, replies };
}

export function ThreadSheet({ commentId, onClose, onShow, toast }: { commentId: string | null; onClose: () => void; onShow: (markId: string) => void; toast: (t: string) => void }) {
  const m = useMobileText();
  const author = useCurrentCommenter('Local User');
  const { root, replies } = useThread(commentId);
  const scenes = useAppStore((s) => s.projects.scenes);
  const chapters = useAppStore((s) => s.projects.chapters);
  const [reply, setReply] = useState('');
  if (!root) return null;
  const scene = scenes.find((s) => s.id === root.sceneId);
  const chapter = chapters.find((c) => c.id === scene?.chapterId);
  const send = () => {
    if (addReply(root.id, reply, author)) setReply('');
  };
  const remove = () => {
    dbSoftDeleteComment(root.id);
    toast(m('editorCommentDeleted'));
    onClose();
  };
  return (
    <BottomSheet open onClose={onClose} maxH={0.8} title={m('editorThreadSheetTitle')}>
      <div className="qs-mob-muted">{`${chapter?.title ?? ''} → ${scene?.title ?? ''}`}</div>
      {root.anchor.quote ? <p className="qs-mob-ed-quote">{`"${root.anchor.quote}"`}</p> : null}
      <p>{root.body}</p>
      <div className="qs-mob-muted">{`${root.authorName} · ${ageText(root.createdAt)}`}</div>
      <div className="qs-mob-sheet-actions">
        <BigButton full onClick={() => { onShow(root.anchor.markId || root.id); onClose(); }}>{m('editorThreadJump')}</BigButton>
        {root.type === 'ai' && root.aiStatus === 'pending' ? (
          <>
            <BigButton full primary onClick={() => acceptAiComment(root.id)}>{m('editorThreadAiAccept')}</BigButton>
            <BigButton full onClick={() => { rejectAiComment(root.id); onClose(); }}>{m('editorThreadAiReject')}</BigButton>
          </>
        ) : root.type === 'todo' ? (
          <label className="qs-mob-hub-row">
            <input type="checkbox" checked={Boolean(root.done)} onChange={(e) => dbSetDone(root.id, e.target.checked)} />
            {m('editorThreadTodoDone')}
          </label>
        ) : (
          <BigButton full onClick={() => dbResolveComment(root.id, !root.resolved)}>{root.resolved ? m('editorThreadReopen') : m('editorThreadResolve')}</BigButton>
        )}
        <BigButton full icon="close" onClick={remove}>{m('editorThreadDelete')}</BigButton>
      </div>
      <div className="qs-mob-sheet-label">{m('editorThreadReplies', { n: replies.length })}</div>
      {replies.map((r) => (
        <div key={r.id} className="qs-mob-row">
          <span className="qs-mob-avatar">{(r.authorName || '?').charAt(0)}</span>
          <span style={{ flex: 1 }}>
            <strong>{r.authorName}</strong> <span className="qs-mob-muted">{ageText(r.createdAt)}</span>
            <span style={{ display: 'block' }}>{r.body}</span>
          </span>
        </div>
      ))}
      <div className="qs-mob-inline-form">
        <input className="qs-mob-input" value={reply} placeholder={m('editorThreadReplyPlaceholder')} onChange={(e) => setReply(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && send()} />
        <BigButton size="sm" onClick={send}>{m('editorThreadReplySend')}</BigButton>
      </div>
    </BottomSheet>
  );
}
