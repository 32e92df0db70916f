// The Comments page: every comment and task of the project, grouped by
// chapter and scene (and codex entry), with the orphaned ones in a drawer.
import { useEffect, useMemo, useState } from 'react';
import { dbGetCodexEntries, dbSoftDeleteComment, type LocalComment } from '../../data/functions';
import { useI18n } from '../../i18n';
import { useAppStore } from '../../shell/store';
import { DetachedPagePlaceholder } from '../../shell/windows/DetachedPagePlaceholder';
import { useDetachedPage } from '../../shell/windows/detachedPages';
import { requestPageIntent } from '../../shell/windows/pageIntents';
import { Button, Modal } from '../../ui/kit';
import { CategoriesSettings } from './CategoriesSettings';
import { addMarginNote } from './commentOps';
import { CommentCard } from './CommentCard';
import { REVIEW_CATEGORIES } from './model/review';
import { commentRights } from './model/access';
import { useCommentPeople } from './members';
import { useCurrentCommenter } from './useCommentContext';
import { useProjectComments } from './useProjectComments';
import './comments.css';

type Tab = 'comments' | 'tasks';
type Filter = 'all' | 'mine' | 'open' | 'resolved' | 'done';

export interface CommentsOverviewProps {
  compact?: boolean;
  /** True only for the instance in the comments page's own window: its jumps are the main window's to make. */
  embeddedInDetached?: boolean;
}

export function CommentsOverview({ compact = false, embeddedInDetached = false }: CommentsOverviewProps) {
  const { t } = useI18n();
  const { detached } = useDetachedPage('comments');
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const chapters = useAppStore((s) => s.projects.chapters);
  const scenes = useAppStore((s) => s.projects.scenes);
  const user = useCurrentCommenter(t('commentsOverview.you'));
  const people = useCommentPeople(projectId, t('commentsOverview.you'));
  const { comments, categories, caps, reload } = useProjectComments(projectId, user.id);
  const [tab, setTab] = useState<Tab>('comments');
  const [filter, setFilter] = useState<Filter>('all');
  const [mineOnly, setMineOnly] = useState(false);
  const [search, setSearch] = useState('');
  const [chip, setChip] = useState<string | null>(null);
  const [myTasks, setMyTasks] = useState(false);
  const [newTask, setNewTask] = useState<{ sceneId: string; text: string } | null>(null);
  const [manage, setManage] = useState(false);
  const [codexNames, setCodexNames] = useState<Map<string, string>>(new Map());

  useEffect(() => {
    if (!projectId) return;
    let live = true;
    void dbGetCodexEntries(projectId).then((entries) => live && setCodexNames(new Map(entries.map((e) => [e.id, e.name]))));
    return () => {
      live = false;
    };
  }, [projectId, comments.length]);

  const orderedChapters = useMemo(() => [...chapters].sort((a, b) => (a.order ?? 0) - (b.order ?? 0)), [chapters]);
  const scenesOf = (chapterId: string) => scenes.filter((s) => s.chapterId === chapterId).sort((a, b) => (a.order ?? 0) - (b.order ?? 0));
  const sceneIds = useMemo(() => new Set(scenes.map((s) => s.id)), [scenes]);

  if (detached && !embeddedInDetached) return <DetachedPagePlaceholder page="comments" pageLabel={t('topbar.comments')} />;
  if (!projectId) return <div className="comments-overview"><p>{t('commentsOverview.noProject')}</p></div>;
  const open = (target: { sceneId: string; commentId?: string; codex?: boolean; reattach?: boolean }) => {
    const { sceneId, commentId } = target;
    const intent = target.reattach && commentId
      ? { type: 'reattachComment' as const, commentId, sceneId, projectId }
      : commentId
        ? { type: 'jumpToComment' as const, commentId, sceneId, isCodex: !!target.codex, projectId }
        : { type: 'jumpToScene' as const, sceneId, projectId };
    requestPageIntent(intent, embeddedInDetached);
  };

  const roots = comments.filter((c) => !c.parentId);
  const notes = roots.filter((c) => c.type !== 'todo');
  const tasks = roots.filter((c) => c.type === 'todo');
  const orphaned = roots.filter((c) => c.kind !== 'margin' && c.anchor.orphaned);
  const doneTasks = tasks.filter((c) => c.done).length;
  const chipMatches = (c: LocalComment) => !chip || c.category === chip || categories.some((cat) => cat.builtInKey === chip && cat.id === c.category);
  const query = search.trim().toLowerCase();
  const shown = (tab === 'comments' ? notes : tasks).filter((c) => {
    if (query && !c.body.toLowerCase().includes(query) && !c.anchor.quote.toLowerCase().includes(query)) return false;
    if (!chipMatches(c)) return false;
    if (myTasks && (c.assigneeUserId !== user.id || c.resolved || c.done)) return false;
    if (tab === 'tasks' && mineOnly && c.authorUserId !== user.id) return false;
    switch (filter) {
      case 'mine':
        return c.authorUserId === user.id;
      case 'open':
        return tab === 'tasks' ? !c.done : !c.resolved;
      case 'resolved':
        return !!c.resolved;
      case 'done':
        return !!c.done;
      default:
        return true;
    }
  });
  const count = (list: LocalComment[]) => (tab === 'tasks' ? `${list.filter((c) => c.done).length}/${list.length}` : String(list.length));

  const saveTask = () => {
    if (!newTask?.sceneId || !newTask.text.trim() || !caps.canComment) return;
    addMarginNote({ projectId, sceneId: newTask.sceneId, type: 'todo', body: newTask.text.trim(), author: user });
    setNewTask(null);
    reload();
  };

  const card = (c: LocalComment, breadcrumb?: string) => (
    <CommentCard
      key={c.id}
      comment={c}
      replies={comments.filter((r) => r.parentId === c.id)}
      categories={categories}
      caps={caps}
      user={user}
      people={people}
      breadcrumb={breadcrumb}
      onChanged={reload}
      onActivate={() => open({ sceneId: c.sceneId, commentId: c.anchor.markId || c.id, codex: !sceneIds.has(c.sceneId) })}
    />
  );

  const groups = orderedChapters
    .map((chapter) => ({ chapter, scenes: scenesOf(chapter.id).map((scene) => ({ scene, list: shown.filter((c) => c.sceneId === scene.id) })).filter((g) => g.list.length) }))
    .filter((g) => g.scenes.length);
  const codexGroups = [...new Set(shown.filter((c) => !sceneIds.has(c.sceneId)).map((c) => c.sceneId))].map((id) => ({ id, list: shown.filter((c) => c.sceneId === id) }));

  return (
    <div className="comments-overview">
      <header className="comments-overview__head">
        <h1>{t('commentsOverview.title')}</h1>
        <div className="comments-overview__figures">
          {tab === 'tasks' ? (
            <span>{t('commentsOverview.tasksProgress').replace('{done}', String(doneTasks)).replace('{total}', String(tasks.length))}</span>
          ) : (
            <>
              <span>{t('commentsOverview.totalCount')}: {notes.length}</span>
              <span>{t('commentsOverview.unresolvedCount')}: {notes.filter((c) => !c.resolved).length}</span>
            </>
          )}
        </div>
        {caps.canComment && (
          <div className="comments-overview__actions">
            <Button variant="secondary" onClick={() => setNewTask({ sceneId: '', text: '' })}>{'+ '}{t('commentsOverview.newTask')}</Button>
            <Button variant="ghost" onClick={() => setManage(true)}>{t('commentsOverview.manageCategories')}</Button>
          </div>
        )}
      </header>
      {newTask && (
        <div className="comments-newtask">
          <select aria-label={t('commentsOverview.newTaskScenePicker')} value={newTask.sceneId} onChange={(e) => setNewTask({ ...newTask, sceneId: e.target.value })}>
            <option value="">{t('commentsOverview.newTaskScenePicker')}</option>
            {orderedChapters.flatMap((chapter) => scenesOf(chapter.id).map((scene) => <option key={scene.id} value={scene.id}>{chapter.title} → {scene.title}</option>))}
          </select>
          <input placeholder={t('commentsOverview.newTaskPlaceholder')} aria-label={t('commentsOverview.newTaskPlaceholder')} value={newTask.text} onChange={(e) => setNewTask({ ...newTask, text: e.target.value })} onKeyDown={(e) => e.key === 'Enter' && saveTask()} />
          <Button variant="primary" disabled={!newTask.sceneId || !newTask.text.trim()} onClick={saveTask}>{t('common.save')}</Button>
          <Button variant="ghost" onClick={() => setNewTask(null)}>{t('common.cancel')}</Button>
        </div>
      )}
      <div className="comments-overview__tabs" role="tablist" aria-label={t('commentsOverview.viewTabsLabel')}>
        {(['comments', 'tasks'] as const).map((which) => (
          <button key={which} type="button" role="tab" aria-selected={tab === which} onClick={() => (setTab(which), setFilter('all'))}>
            {t(which === 'comments' ? 'commentsOverview.viewComments' : 'commentsOverview.viewTasks')} ({which === 'comments' ? notes.length : `${doneTasks}/${tasks.length}`})
          </button>
        ))}
      </div>
      <div className="comments-filters">
        <input type="search" placeholder={t('common.search')} aria-label={t('common.search')} value={search} onChange={(e) => setSearch(e.target.value)} />
        {(tab === 'comments' ? (['all', 'mine', 'open', 'resolved'] as const) : (['all', 'open', 'done'] as const)).map((f) => (
          <button key={f} type="button" aria-pressed={filter === f} onClick={() => setFilter(f)}>
            {t(`commentsOverview.${f === 'all' ? 'filterAll' : f === 'mine' ? 'filterMine' : f === 'resolved' ? 'filterResolved' : f === 'done' ? 'taskFilterDone' : tab === 'tasks' ? 'taskFilterOpen' : 'filterUnresolved'}`)}
          </button>
        ))}
        {tab === 'tasks' && (
          <button type="button" aria-pressed={mineOnly} onClick={() => setMineOnly((on) => !on)}>{t('commentsOverview.filterMine')}</button>
        )}
        {REVIEW_CATEGORIES.map((key) => (
          <button key={key} type="button" className="comments-chip" aria-pressed={chip === key} onClick={() => setChip((c) => (c === key ? null : key))}>
            {t(`editor.commentCategory.${key}`)}
          </button>
        ))}
        <label>
          <input type="checkbox" checked={myTasks} onChange={(e) => setMyTasks(e.target.checked)} /> {t('commentsOverview.myOpenTasksToggle')}
        </label>
      </div>
      {orphaned.length > 0 && (
        <details className="comments-orphans">
          <summary>{'⚠ '}{t('commentsOverview.orphanedSection')} ({orphaned.length})</summary>
          {orphaned.map((c) => {
            const rights = commentRights(caps, user.id, c);
            return (
              <div key={c.id} className="comments-card comments-card--orphaned" data-comment-id={c.id}>
                <blockquote className="comments-card__quote">"{c.anchor.quote}"</blockquote>
                {c.body && <p className="comments-card__body">{c.body}</p>}
                <div className="comments-card__crumb">{scenes.find((s) => s.id === c.sceneId)?.title ?? codexNames.get(c.sceneId) ?? ''}</div>
                <div className="comments-card__actions">
                  {!compact && rights.canChange && sceneIds.has(c.sceneId) && (
                    <button type="button" onClick={() => open({ sceneId: c.sceneId, commentId: c.id, reattach: true })}>{t('commentsOverview.reattach')}</button>
                  )}
                  {rights.canDelete && (
                    <button type="button" onClick={() => {
                      const pending = useAppStore.getState().ui.pendingCommentReattach;
                      if (pending?.commentId === c.id) useAppStore.getState().ui.setPendingCommentReattach(null);
                      dbSoftDeleteComment(c.id);
                      reload();
                    }}>{t('commentsOverview.dismiss')}</button>
                  )}
                </div>
              </div>
            );
          })}
        </details>
      )}
      {roots.length === 0 ? (
        <p className="comments-empty">{t('commentsOverview.empty')}</p>
      ) : shown.length === 0 ? (
        <p className="comments-empty">{t(tab === 'tasks' ? 'commentsOverview.tasksEmpty' : 'editor.commentsNoMatch')}</p>
      ) : (
        <>
          {groups.map(({ chapter, scenes: sceneGroups }) => (
            <section key={chapter.id} className="comments-overview__group">
              <h2>{chapter.title} ({count(sceneGroups.flatMap((g) => g.list))} {tab === 'tasks' ? t('commentsOverview.tasksUnit') : t('commentsOverview.chapterCount')})</h2>
              {sceneGroups.map(({ scene, list }) => (
                <div key={scene.id}>
                  <h3 onClick={() => open({ sceneId: scene.id })}>{scene.title} ({count(list)})</h3>
                  {list.map((c) => card(c, `${chapter.title} → ${scene.title}`))}
                </div>
              ))}
            </section>
          ))}
          {codexGroups.map(({ id, list }) => (
            <section key={id} className="comments-overview__group">
              <h2>{codexNames.get(id) ?? t('editor.commentsScopeCodexGroup')} ({list.length} {t('commentsOverview.chapterCount')})</h2>
              {list.map((c) => card(c, t('editor.commentsScopeCodexGroup')))}
            </section>
          ))}
        </>
      )}
      <Modal isOpen={manage} onClose={() => setManage(false)} title={t('commentsOverview.manageCategories')}>
        <CategoriesSettings />
      </Modal>
    </div>
  );
}

export default CommentsOverview;
