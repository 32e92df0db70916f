// One comment with its thread and the actions the writer's access allows.
import { useCallback, useState, type KeyboardEvent, type ReactNode } from 'react';
import type { AccessCaps } from '../../account/types';
import { dbResolveComment, dbSetAssignee, dbSetDone, dbSoftDeleteComment, dbUpdateComment, type LocalComment, type LocalCommentCategory } from '../../data/functions';
import { useI18n } from '../../i18n';
import { MentionInput } from '../ai/chat/MentionInput';
import { AssigneePicker } from './AssigneePicker';
import { acceptAiComment, addReply, applySuggestedReplace, rejectAiComment, resolveCategoryColor, type CommentAuthor } from './commentOps';
import type { Editor } from '@tiptap/core';
import { commentRights } from './model/access';
import { extractMentions, relativeTime } from './model/display';
import type { CommentPeople } from './members';

export interface CommentCardProps {
  comment: LocalComment;
  replies: LocalComment[];
  categories: LocalCommentCategory[];
  caps: AccessCaps;
  user: CommentAuthor;
  editor?: Editor | null;
  breadcrumb?: string;
  /** Who replies may mention and the comment may be assigned to. */
  people?: CommentPeople;
  flash?: boolean;
  /** Called after every change the card made. */
  onChanged: () => void;
  onActivate: () => void;
  extra?: ReactNode;
}

function categoryLabel(category: LocalCommentCategory, t: (key: string) => string): string {
  if (!category.builtInKey) return category.label;
  const key = `editor.commentCategory.${category.builtInKey}`;
  const text = t(key);
  return text === category.builtInKey || text === key ? category.label : text;
}

export function CommentCard(props: CommentCardProps) {
  const { comment, replies, categories, caps, user, onChanged } = props;
  const { t, locale } = useI18n();
  const rights = commentRights(caps, user.id, comment);
  const [replying, setReplying] = useState<string | null>(null);
  const [editing, setEditing] = useState<string | null>(null);
  const [threadOpen, setThreadOpen] = useState(false);
  const color = resolveCategoryColor(comment.category, categories);
  const margin = comment.kind === 'margin';
  const pendingAi = comment.type === 'ai' && comment.aiStatus === 'pending';
  const classes = [
    'comments-card',
    margin && 'comments-card--margin',
    comment.resolved && 'comments-card--resolved',
    !margin && comment.anchor.orphaned && 'comments-card--orphaned',
    comment.type === 'todo' && 'comments-card--todo',
    comment.type === 'todo' && comment.done && 'comments-card--done',
    comment.type === 'ai' && 'comments-card--ai',
    props.flash && 'comments-card--flash',
  ].filter(Boolean);

  // Every action re-checks the writer's rights: a control may outlive a change of access.
  const change = (allowed: boolean, run: () => void) => () => {
    if (!allowed) return;
    run();
    onChanged();
  };
  const sendReply = change(rights.canChange, () => {
    if (!replying?.trim()) return;
    addReply(comment.id, replying, user, extractMentions(replying, props.people?.members.members ?? []));
    setReplying(null);
    setThreadOpen(true);
  });
  const saveBody = change(rights.canEditBody, () => {
    if (editing === null) return;
    dbUpdateComment(comment.id, { body: editing.trim() });
    setEditing(null);
  });
  const onKey = (event: KeyboardEvent<HTMLElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      props.onActivate();
    }
  };
  const stop = (event: { stopPropagation(): void }) => event.stopPropagation();
  const search = props.people?.members.search;
  const suggestMembers = useCallback((query: string) => (search ? search(query) : []), [search]);

  return (
    <article
      className={classes.join(' ')}
      data-comment-id={comment.id}
      style={color ? { ['--comment-stripe' as string]: color } : undefined}
      tabIndex={0}
      onClick={props.onActivate}
      onKeyDown={onKey}
    >
      <header className="comments-card__head" onClick={stop}>
        {comment.type === 'ai' && <span className="comments-card__ai">{'◆ '}{t('editor.commentAiBadge')}</span>}
        <select
          aria-label={t('editor.commentCategorySelectLabel')}
          value={categories.find((c) => c.id === comment.category || c.builtInKey === comment.category)?.id ?? ''}
          disabled={!rights.canChange}
          onChange={(e) => change(rights.canChange, () => dbUpdateComment(comment.id, { category: e.target.value || undefined, color: undefined }))()}
        >
          <option value="">{t('editor.commentCategoryNone')}</option>
          {categories.map((c) => (
            <option key={c.id} value={c.id}>
              {categoryLabel(c, t)}
            </option>
          ))}
        </select>
        <span className="comments-card__author">{comment.authorName}</span>
        <span className="comments-card__time">{relativeTime(comment.createdAt, Date.now(), locale, t)}</span>
        {!margin && comment.anchor.orphaned && <span className="comments-card__orphaned">{t('editor.commentOrphaned')}</span>}
        {caps.seesAllComments && comment.snapshotVersion !== undefined && (
          <span className="comments-card__version">{t('editor.commentSnapshotAnchor').replace('{version}', String(comment.snapshotVersion))}</span>
        )}
        {props.people && (
          <AssigneePicker
            assigneeUserId={comment.assigneeUserId}
            assignableMembers={props.people.assignable}
            disabled={!rights.canChange}
            onAssign={(userId) => change(rights.canChange, () => dbSetAssignee(comment.id, userId))()}
            t={t}
          />
        )}
        {props.extra}
      </header>
      {props.breadcrumb && <div className="comments-card__crumb">{props.breadcrumb}</div>}
      {margin ? <div className="comments-card__quote">{'✎ '}{t('editor.marginNoteBadge')}</div> : <blockquote className="comments-card__quote">“{comment.anchor.quote}”</blockquote>}
      {editing !== null ? (
        <div className="comments-card__edit" onClick={stop}>
          <textarea className="comments-reply-input" aria-label={t('editor.commentBodyLabel')} value={editing} rows={3} autoFocus onChange={(e) => setEditing(e.target.value)} />
          <button type="button" onClick={saveBody}>{t('common.save')}</button>
          <button type="button" onClick={() => setEditing(null)}>{t('common.cancel')}</button>
        </div>
      ) : (
        comment.body && <p className="comments-card__body">{comment.body}</p>
      )}
      {comment.suggestedReplace && <p className="comments-card__suggestion">→ {comment.suggestedReplace}</p>}
      {replies.length > 0 && (
        <button type="button" className="comments-card__thread" onClick={(e) => (stop(e), setThreadOpen((open) => !open))}>
          {threadOpen ? '▾' : '▸'} {replies.length} {t('editor.commentReplies')}
        </button>
      )}
      {threadOpen && (
        <ul className="comments-card__replies">
          {replies.map((reply) => (
            <li key={reply.id}>
              <p>{reply.body}</p>
              <span>{reply.authorName} · {relativeTime(reply.createdAt, Date.now(), locale, t)}</span>
            </li>
          ))}
        </ul>
      )}
      <div className="comments-card__actions" onClick={stop}>
        {replying !== null ? (
          <>
            <MentionInput
              value={replying}
              onChange={setReplying}
              suggest={suggestMembers}
              onSubmit={sendReply}
              placeholder={t('editor.commentReplyPlaceholder')}
              ariaLabel={t('editor.commentReplyPlaceholder')}
              rows={2}
            />
            <button type="button" disabled={!replying.trim()} onClick={sendReply}>{t('editor.commentSubmitReply')}</button>
            <button type="button" onClick={() => setReplying(null)}>{t('common.cancel')}</button>
          </>
        ) : pendingAi ? (
          rights.canChange && (
            <>
              <button type="button" onClick={change(rights.canChange, () => {
                applySuggestedReplace(props.editor ?? null, comment.id);
                acceptAiComment(comment.id);
              })}>{t('editor.commentAiAccept')}</button>
              <button type="button" onClick={change(rights.canDelete, () => rejectAiComment(comment.id))} disabled={!rights.canDelete}>{t('editor.commentAiReject')}</button>
            </>
          )
        ) : (
          <>
            {rights.canChange && <button type="button" onClick={() => setReplying('')}>{t('editor.commentReply')}</button>}
            {rights.canEditBody && <button type="button" onClick={() => setEditing(comment.body)}>{t('editor.commentEditBody')}</button>}
            {comment.type === 'todo' ? (
              <label>
                <input type="checkbox" checked={!!comment.done} disabled={!rights.canChange} onChange={(e) => change(rights.canChange, () => dbSetDone(comment.id, e.target.checked))()} />
                {t('editor.commentTodoDone')}
              </label>
            ) : (
              rights.canChange && (
                <button type="button" aria-label={comment.resolved ? t('editor.commentUnresolve') : t('editor.commentResolve')} title={comment.resolved ? t('editor.commentUnresolve') : t('editor.commentResolve')} onClick={change(rights.canChange, () => dbResolveComment(comment.id, !comment.resolved))}>
                  {comment.resolved ? '↶' : '✓'}
                </button>
              )
            )}
            {rights.canDelete && (
              <button type="button" aria-label={t('editor.commentDelete')} title={t('editor.commentDelete')} onClick={change(rights.canDelete, () => dbSoftDeleteComment(comment.id))}>
                ✕
              </button>
            )}
          </>
        )}
      </div>
    </article>
  );
}
