// The editor's comments rail: the scene's (or chapter's, or project's)
// threads, filters, and the jump from a card to its text.
import type { Editor } from '@tiptap/core';
import { useEffect, useMemo, useRef, useState } from 'react';
import { appEvents } from '../../data/events';
import type { LocalComment } from '../../data/functions';
import { useI18n } from '../../i18n';
import { useAppStore } from '../../shell/store';
import { rejectAllAiInScene } from './commentOps';
import { CommentCard } from './CommentCard';
import { jumpToComment } from './jumpToComment';
import { useCommentPeople } from './members';
import { useCurrentCommenter } from './useCommentContext';
import { useProjectComments } from './useProjectComments';
import './comments.css';

type Scope = 'scene' | 'chapter' | 'project';
type Filter = 'all' | 'mine' | 'resolved';
const FLASH_MS = 600;

export function CommentsSidePanel({ editor }: { editor: Editor | null }) {
  const { t } = useI18n();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const sceneId = useAppStore((s) => s.projects.activeSceneId);
  const chapters = useAppStore((s) => s.projects.chapters);
  const scenes = useAppStore((s) => s.projects.scenes);
  const user = useCurrentCommenter();
  const people = useCommentPeople(projectId, t('commentsOverview.you'));
  const { comments, categories, caps, reload } = useProjectComments(projectId, user.id);
  const [scope, setScope] = useState<Scope>('scene');
  const [chapterId, setChapterId] = useState<string | null>(null);
  const [filter, setFilter] = useState<Filter>('all');
  const [chosen, setChosen] = useState<Set<string>>(new Set());
  const [myTasks, setMyTasks] = useState(false);
  const [flash, setFlash] = useState<string | null>(null);
  const [announcement, setAnnouncement] = useState('');
  const listRef = useRef<HTMLDivElement>(null);

  // Another scene starts from a clean panel.
  useEffect(() => {
    setScope('scene');
    setFilter('all');
    setChosen(new Set());
    setMyTasks(false);
  }, [sceneId]);

  const sortedChapters = useMemo(() => [...chapters].sort((a, b) => (a.order ?? 0) - (b.order ?? 0)), [chapters]);
  const sceneById = useMemo(() => new Map(scenes.map((s) => [s.id, s])), [scenes]);
  const chapterById = useMemo(() => new Map(chapters.map((c) => [c.id, c])), [chapters]);

  const inScope = (c: LocalComment) =>
    scope === 'scene' ? c.sceneId === sceneId : scope === 'chapter' ? sceneById.get(c.sceneId)?.chapterId === (chapterId ?? sortedChapters[0]?.id) : true;
  const matchesFilters = (c: LocalComment) => {
    if (filter === 'mine' && c.authorUserId !== user.id) return false;
    if (filter === 'resolved' && !c.resolved) return false;
    if (chosen.size && !categories.some((cat) => chosen.has(cat.id) && (c.category === cat.id || (cat.builtInKey && c.category === cat.builtInKey)))) return false;
    if (myTasks && (c.assigneeUserId !== user.id || c.resolved || c.done)) return false;
    return true;
  };
  const roots = comments.filter((c) => !c.parentId && inScope(c));
  const shown = roots.filter(matchesFilters);
  if (scope !== 'scene') shown.sort((a, b) => a.createdAt.localeCompare(b.createdAt));
  const repliesOf = (id: string) => comments.filter((c) => c.parentId === id).sort((a, b) => a.createdAt.localeCompare(b.createdAt));
  const pendingAi = comments.filter((c) => c.sceneId === sceneId && c.type === 'ai' && c.aiStatus === 'pending' && !c.parentId);

  const changed = () => {
    reload();
    if (sceneId) appEvents.emit('comments:changed', { sceneId });
  };

  const breadcrumb = (c: LocalComment) => {
    const scene = sceneById.get(c.sceneId);
    if (!scene) return t('editor.commentsScopeCodexGroup');
    return `${chapterById.get(scene.chapterId)?.title ?? ''} → ${scene.title || t('editor.sceneNamePlaceholder')}`;
  };

  const activate = (c: LocalComment) => {
    if (c.kind === 'margin') return setAnnouncement(t('editor.commentJumpMarginHint'));
    if (c.sceneId !== sceneId && sceneById.has(c.sceneId)) {
      const { ui, projects } = useAppStore.getState();
      ui.setPendingCommentJump({ commentId: c.anchor.markId || c.id, sceneId: c.sceneId });
      projects.setActiveScene(c.sceneId);
      return setAnnouncement(t('editor.commentJumpedAnnouncement'));
    }
    requestAnimationFrame(() => {
      const result = jumpToComment(editor, c.anchor.markId || c.id);
      if (!result.ok) return setAnnouncement(t('editor.commentJumpFailed'));
      setFlash(c.id);
      setTimeout(() => setFlash((current) => (current === c.id ? null : current)), FLASH_MS);
      setAnnouncement(t('editor.commentJumpedAnnouncement'));
    });
  };

  const moveFocus = (event: React.KeyboardEvent) => {
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
    const cards = [...(listRef.current?.querySelectorAll<HTMLElement>('.comments-card') ?? [])];
    const index = cards.indexOf(document.activeElement as HTMLElement);
    const next = cards[index + (event.key === 'ArrowDown' ? 1 : -1)];
    if (next) {
      event.preventDefault();
      next.focus();
    }
  };

  const card = (c: LocalComment) => (
    <CommentCard
      key={c.id}
      comment={c}
      replies={repliesOf(c.id)}
      categories={categories}
      caps={caps}
      user={user}
      people={people}
      editor={editor}
      breadcrumb={scope === 'scene' ? undefined : breadcrumb(c)}
      flash={flash === c.id}
      onChanged={changed}
      onActivate={() => activate(c)}
    />
  );

  if (!editor || !sceneId) return <p className="comments-empty">{t('editor.commentsEmpty')}</p>;
  const margins = scope === 'scene' ? shown.filter((c) => c.kind === 'margin') : [];
  const anchored = scope === 'scene' ? shown.filter((c) => c.kind !== 'margin') : shown;

  return (
    <div className="comments-panel">
      <div className="comments-scope">
        <select aria-label={t('editor.commentsScopeLabel')} value={scope} onChange={(e) => setScope(e.target.value as Scope)}>
          <option value="scene">{t('editor.commentsScopeScene')}</option>
          <option value="chapter">{t('editor.commentsScopeChapter')}</option>
          <option value="project">{t('editor.commentsScopeProject')}</option>
        </select>
        {scope === 'chapter' && (
          <select aria-label={t('editor.commentsScopeChapterPickerLabel')} value={chapterId ?? sortedChapters[0]?.id ?? ''} onChange={(e) => setChapterId(e.target.value)}>
            {sortedChapters.map((c) => (
              <option key={c.id} value={c.id}>{c.title}</option>
            ))}
          </select>
        )}
      </div>
      <div className="comments-filters" role="toolbar" aria-label={t('editor.commentsFiltersLabel')}>
        {(['all', 'mine', 'resolved'] as const).map((f) => (
          <button key={f} type="button" aria-pressed={filter === f} className={filter === f ? 'is-active' : ''} onClick={() => setFilter(f)}>
            {t(f === 'all' ? 'editor.commentsFilterAll' : f === 'mine' ? 'editor.commentsFilterMine' : 'editor.commentsFilterResolved')}
          </button>
        ))}
        {categories.map((cat) => (
          <button
            key={cat.id}
            type="button"
            className="comments-chip"
            style={{ borderColor: cat.color }}
            aria-pressed={chosen.has(cat.id)}
            onClick={() => setChosen((set) => { const next = new Set(set); if (next.has(cat.id)) next.delete(cat.id); else next.add(cat.id); return next; })}
          >
            {cat.builtInKey ? t(`editor.commentCategory.${cat.builtInKey}`) : cat.label}
          </button>
        ))}
        <label>
          <input type="checkbox" checked={myTasks} onChange={(e) => setMyTasks(e.target.checked)} /> {t('editor.commentsMyOpenTasksToggle')}
        </label>
        {pendingAi.length > 0 && caps.canComment && (
          <button type="button" onClick={() => { rejectAllAiInScene(sceneId); changed(); }}>
            {t('editor.commentAiRejectAll')} ({pendingAi.length})
          </button>
        )}
      </div>
      <div className="comments-list" ref={listRef} onKeyDown={moveFocus}>
        {roots.length === 0 && <p className="comments-empty">{t('editor.commentsEmpty')}</p>}
        {roots.length > 0 && shown.length === 0 && <p className="comments-empty">{t('editor.commentsNoMatch')}</p>}
        {margins.length > 0 && (
          <section aria-label={t('editor.marginNotesLabel')}>
            <h4>{t('editor.marginNotesLabel')}</h4>
            {margins.map(card)}
          </section>
        )}
        {anchored.map(card)}
      </div>
      <div className="sr-only" aria-live="polite">{announcement}</div>
    </div>
  );
}
