// A comment's thread on the phone: its quote, body, assignee and replies, and
// what the writer's access lets them do with it (show in text, accept or
// reject an AI comment, done or resolve, delete, reply with mentions).
import type { Editor } from '@tiptap/core';
import { useCallback, useState } from 'react';
import { appEvents } from '../../../data/events';
import { dbResolveComment, dbSetAssignee, dbSetDone, dbSoftDeleteComment, type LocalComment } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { BigButton } from '../../../shell/phone/blocks';
import { useAppStore } from '../../../shell/store';
import { BottomSheet } from '../../../ui/kit';
import { MentionInput } from '../../ai/chat/MentionInput';
import { AssigneePicker } from '../../comments/AssigneePicker';
import { acceptAiComment, addReply, applySuggestedReplace, rejectAiComment } from '../../comments/commentOps';
import { useCommentPeople } from '../../comments/members';
import { commentRights } from '../../comments/model/access';
import { extractMentions } from '../../comments/model/display';
import { useCurrentCommenter } from '../../comments/useCommentContext';
import { useProjectComments } from '../../comments/useProjectComments';
import { ageText } from '../model/scenes';
import { useMobileText } from '../useMobileText';

/** At most this many members are offered after an "@". */
export const MENTION_SUGGESTIONS = 5;

/** The thread a mark points at (by its mark id, or the comment's own), among the comments the writer may see. */
export function findThread(comments: readonly LocalComment[], markId: string | null): { root: LocalComment; replies: LocalComment[] } | null {
  if (!markId) return null;
  const root = comments.find((c) => !c.parentId && !c.deletedAt && (c.anchor.markId === markId || c.id === markId));
  if (!root) return null;
  const replies = comments.filter((c) => c.parentId === root.id && !c.deletedAt).sort((a, b) => a.createdAt.localeCompare(b.createdAt));
  return { root, replies };
}

export interface ThreadSheetProps {
  commentId: string | null;
  editor: Editor | null;
  onClose: () => void;
  onShow: (markId: string) => void;
  toast: (text: string) => void;
}

export function ThreadSheet({ commentId, editor, onClose, onShow, toast }: ThreadSheetProps) {
  const m = useMobileText();
  const { t } = useI18n();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const scenes = useAppStore((s) => s.projects.scenes);
  const chapters = useAppStore((s) => s.projects.chapters);
  const author = useCurrentCommenter('Local User');
  const people = useCommentPeople(projectId, t('commentsOverview.you'));
  const { comments, caps } = useProjectComments(projectId, author.id);
  const [reply, setReply] = useState('');
  const search = people.members.search;
  const suggest = useCallback((query: string) => search(query, MENTION_SUGGESTIONS), [search]);
  const thread = findThread(comments, commentId);
  if (!thread) return null;
  const { root, replies } = thread;
  const rights = commentRights(caps, author.id, root);
  const scene = scenes.find((s) => s.id === root.sceneId);
  const chapter = chapters.find((c) => c.id === scene?.chapterId);
  const pendingAi = root.type === 'ai' && root.aiStatus === 'pending';

  // Every action asks again: the access may have changed while the sheet was open.
  const act = (allowed: boolean, run: () => void) => () => {
    if (!allowed) return;
    run();
    appEvents.emit('comments:changed', { sceneId: root.sceneId });
  };
  const send = act(rights.canChange, () => {
    if (addReply(root.id, reply, author, extractMentions(reply, people.members.members))) setReply('');
  });
  const accept = act(rights.canChange, () => {
    applySuggestedReplace(editor, root.id);
    acceptAiComment(root.id);
  });
  const reject = act(rights.canDelete, () => {
    rejectAiComment(root.id);
    onClose();
  });
  const remove = act(rights.canDelete, () => {
    dbSoftDeleteComment(root.id);
    toast(m('editorCommentDeleted'));
    onClose();
  });

  return (
    <BottomSheet open onClose={onClose} maxH={0.8} title={m('editorThreadSheetTitle')}>
      <div className="qs-mob-thread" data-testid="mobile-thread-sheet" data-comment-id={root.id}>
        <div className="qs-mob-muted">{`${chapter?.title ?? ''} → ${scene?.title ?? ''}`}</div>
        {root.anchor.quote ? <p className="qs-mob-ed-quote">{`"${root.anchor.quote}"`}</p> : null}
        <p>{root.body}</p>
        {root.suggestedReplace ? <p className="qs-mob-muted">{`→ ${root.suggestedReplace}`}</p> : null}
        <div className="qs-mob-thread-meta">
          <span className="qs-mob-muted">{`${root.authorName} · ${ageText(root.createdAt)}`}</span>
          <AssigneePicker
            assigneeUserId={root.assigneeUserId}
            assignableMembers={people.assignable}
            disabled={!rights.canChange}
            onAssign={(userId) => act(rights.canChange, () => dbSetAssignee(root.id, userId))()}
            t={t}
          />
        </div>
        <div className="qs-mob-sheet-actions">
          <BigButton full onClick={() => { onShow(root.anchor.markId || root.id); onClose(); }}>{m('editorThreadJump')}</BigButton>
          {pendingAi ? (
            rights.canChange ? (
              <>
                <BigButton full primary onClick={accept}>{m('editorThreadAiAccept')}</BigButton>
                {rights.canDelete ? <BigButton full onClick={reject}>{m('editorThreadAiReject')}</BigButton> : null}
              </>
            ) : null
          ) : root.type === 'todo' ? (
            <label className="qs-mob-hub-row">
              <input type="checkbox" checked={Boolean(root.done)} disabled={!rights.canChange} onChange={(e) => act(rights.canChange, () => dbSetDone(root.id, e.target.checked))()} />
              {m('editorThreadTodoDone')}
            </label>
          ) : rights.canChange ? (
            <BigButton full onClick={act(true, () => dbResolveComment(root.id, !root.resolved))}>{root.resolved ? m('editorThreadReopen') : m('editorThreadResolve')}</BigButton>
          ) : null}
          {rights.canDelete ? <BigButton full icon="close" onClick={remove}>{m('editorThreadDelete')}</BigButton> : null}
        </div>
        <div className="qs-mob-sheet-label">{m('editorThreadReplies', { n: replies.length })}</div>
        {replies.map((r) => (
          <div key={r.id} className="qs-mob-row" data-reply-id={r.id}>
            <span className="qs-mob-avatar">{(r.authorName || '?').charAt(0)}</span>
            <span style={{ flex: 1 }}>
              <strong>{r.authorName}</strong> <span className="qs-mob-muted">{ageText(r.createdAt)}</span>
              <span style={{ display: 'block' }}>{r.body}</span>
            </span>
          </div>
        ))}
        {rights.canChange ? (
          <div className="qs-mob-inline-form">
            <MentionInput
              value={reply}
              onChange={setReply}
              suggest={suggest}
              onSubmit={send}
              placeholder={m('editorThreadReplyPlaceholder')}
              rows={1}
              className="qs-mob-thread-reply"
            />
            <BigButton size="sm" disabled={!reply.trim()} onClick={send}>{m('editorThreadReplySend')}</BigButton>
          </div>
        ) : null}
      </div>
    </BottomSheet>
  );
}
