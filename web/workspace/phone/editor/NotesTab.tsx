// The editor's Notes tab: the scene's top-level comments, open or resolved,
// and a note or task on the selected text.
import type { Editor } from '@tiptap/core';
import { useMemo, useState } from 'react';
import type { AccessCaps } from '../../../account/types';
import { dbResolveComment, dbSoftDeleteComment } from '../../../data/functions';
import type { LocalComment } from '../../../data/functions/types';
import { Card, ChromeButton } from '../../../shell/phone/blocks';
import { useAppStore } from '../../../shell/store';
import { Chip, Icon } from '../../../ui/kit';
import { addComment, type CommentAuthor } from '../../comments/commentOps';
import { jumpToComment } from '../../comments/jumpToComment';
import { commentRights } from '../../comments/model/access';
import { useCurrentCommenter } from '../../comments/useCommentContext';
import { useProjectComments } from '../../comments/useProjectComments';
import { ageText } from '../model/scenes';
import { useMobileText } from '../useMobileText';

export interface SceneComments {
  comments: LocalComment[];
  caps: AccessCaps;
  author: CommentAuthor;
}

/** The scene's top-level comments the writer may see, read again whenever any comment changes. */
export function useSceneComments(sceneId: string | null): SceneComments {
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const author = useCurrentCommenter('Local User');
  const { comments, caps } = useProjectComments(projectId, author.id);
  const scenes = useMemo(() => comments.filter((c) => c.sceneId === sceneId && !c.parentId), [comments, sceneId]);
  return { comments: scenes, caps, author };
}

export function NotesTab({ editor, sceneId, notes, toast, onJump }: { editor: Editor | null; sceneId: string; notes: SceneComments; toast: (t: string) => void; onJump: () => void }) {
  const m = useMobileText();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const { comments, caps, author } = notes;
  const [filter, setFilter] = useState<'open' | 'resolved'>('open');
  const [adding, setAdding] = useState(false);
  const [type, setType] = useState<'note' | 'todo'>('note');
  const [body, setBody] = useState('');
  const open = comments.filter((c) => !c.resolved);
  const resolved = comments.filter((c) => c.resolved);
  const shown = filter === 'open' ? open : resolved;

  const submit = () => {
    const text = body.trim();
    if (!text || !projectId || !caps.canComment) return;
    if (!editor || editor.state.selection.empty) {
      toast(m('editorSelectTextFirst'));
      return;
    }
    const created = addComment({ editor, sceneId, projectId, body: text, type, author });
    if (!created) {
      toast(m('editorSelectTextFirst'));
      return;
    }
    setBody('');
    setAdding(false);
    toast(m('editorCommentAdded'));
  };

  return (
    <div className="qs-mob-ed-tab">
      <div className="qs-mob-chips" style={{ alignItems: 'center' }}>
        <Chip active={filter === 'open'} onClick={() => setFilter('open')}>{m('editorOpenFilter', { n: open.length })}</Chip>
        <Chip active={filter === 'resolved'} onClick={() => setFilter('resolved')}>{m('editorResolvedFilter', { n: resolved.length })}</Chip>
        <span style={{ flex: 1 }} />
        {caps.canComment ? <ChromeButton icon="plus" size={38} active={adding} aria-label={m('editorAddNotePlaceholder')} onClick={() => setAdding((v) => !v)} /> : null}
      </div>
      {adding && caps.canComment ? (
        <div className="qs-mob-ed-noteform">
          <div className="qs-mob-chips">
            <Chip active={type === 'note'} onClick={() => setType('note')}>{m('editorTypeNote')}</Chip>
            <Chip active={type === 'todo'} onClick={() => setType('todo')}>{m('editorTypeTodo')}</Chip>
          </div>
          <div className="qs-mob-inline-form">
            <input className="qs-mob-input" value={body} placeholder={type === 'note' ? m('editorAddNotePlaceholder') : m('editorAddTodoPlaceholder')} onChange={(e) => setBody(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && submit()} />
            <ChromeButton icon="check" accent aria-label={m('editorCommentAdded')} onClick={submit} />
          </div>
        </div>
      ) : null}
      {shown.length === 0 ? (
        <div className="qs-mob-empty">
          <strong>{filter === 'open' ? m('editorNoOpenNotes') : m('editorNoResolvedNotes')}</strong>
          <p>{m('editorAddNote')}</p>
        </div>
      ) : (
        shown.map((c) => {
          const rights = commentRights(caps, author.id, c);
          return (
          <Card key={c.id} pad={12} style={{ marginTop: 10 }} testId="mobile-note">
            {c.anchor.quote ? (
              <button type="button" className="qs-mob-ed-quote" onClick={() => { onJump(); setTimeout(() => jumpToComment(editor, c.anchor.markId || c.id), 0); }}>
                {`“${c.anchor.quote}”`}
              </button>
            ) : null}
            <p>{c.body}</p>
            <div className="qs-mob-ed-note-foot">
              <span className="qs-mob-avatar">{(c.authorName || '?').charAt(0)}</span>
              <span className="qs-mob-muted" style={{ flex: 1 }}>{`${c.authorName} · ${ageText(c.createdAt)}`}</span>
              {rights.canChange ? (
                <button type="button" className="qs-mob-icon-btn qs-press" aria-label={c.resolved ? m('editorThreadReopen') : m('editorThreadResolve')} onClick={() => dbResolveComment(c.id, !c.resolved)}>
                  <Icon name={c.resolved ? 'refresh' : 'check'} size={16} c="var(--qs-lime)" />
                </button>
              ) : null}
              {rights.canDelete ? (
                <button type="button" className="qs-mob-icon-btn qs-press" aria-label={m('editorThreadDelete')} onClick={() => { dbSoftDeleteComment(c.id); toast(m('editorCommentDeleted')); }}>
                  <Icon name="close" size={16} c="var(--qs-rust-alt)" />
                </button>
              ) : null}
            </div>
          </Card>
          );
        })
      )}
    </div>
  );
}
