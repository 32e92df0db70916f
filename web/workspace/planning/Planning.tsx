import { useCallback, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { languageTag as tagOf, useI18n } from '@/i18n';
import { useAppStore } from '@/shell/store';
import { Button } from '@/ui/kit/Button';
import { EmptyState } from '@/ui/kit/EmptyState';
import { BoardView } from './board/BoardView';
import { CalendarView } from './calendar/CalendarView';
import { FilterBar } from './filters/FilterBar';
import { useFilters } from './hooks/useFilters';
import { usePlanningProject } from './hooks/usePlanningProject';
import { useSceneActions } from './hooks/useSceneActions';
import { useWriteGuard } from './hooks/useWriteGuard';
import { ListView } from './list/ListView';
import { visibleScenes } from './model/filters';
import type { SceneStatus } from './model/statuses';
import { TimelineView } from './timeline/TimelineView';
import './planning.css';

export const PLANNING_VIEWS = ['list', 'board', 'timeline', 'calendar'] as const;
export type PlanningView = (typeof PLANNING_VIEWS)[number];

const VIEW_LABELS: Record<PlanningView, string> = {
  list: 'planning.viewList',
  board: 'planning.viewBoard',
  timeline: 'planning.viewTimeline',
  calendar: 'planning.viewCalendar',
};

/** Right and Left cycle through the views; Home and End jump to the ends. */
export function viewAfterKey(view: PlanningView, key: string): PlanningView | null {
  const index = PLANNING_VIEWS.indexOf(view);
  const last = PLANNING_VIEWS.length - 1;
  const targets: Record<string, number> = {
    ArrowRight: (index + 1) % PLANNING_VIEWS.length,
    ArrowLeft: (index + last) % PLANNING_VIEWS.length,
    Home: 0,
    End: last,
  };
  return key in targets ? PLANNING_VIEWS[targets[key]] : null;
}

export interface PlanningProps {
  /** True only for the instance that lives in the detached planning window. */
  embeddedInDetached?: boolean;
}

export function Planning({ embeddedInDetached = false }: PlanningProps) {
  const { t, locale } = useI18n();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const chapters = useAppStore((s) => s.projects.chapters);
  const scenes = useAppStore((s) => s.projects.scenes);
  const acts = useAppStore((s) => s.projects.acts);
  const dailyGoal = useAppStore((s) => s.ui.dailyGoal);
  const detached = useAppStore((s) => s.ui.detachedPages.planning);
  const cloudProjectId = useAppStore((s) => (projectId ? (s.sync.projectSyncStates[projectId]?.cloudProjectId ?? null) : null)) || null;

  const [view, setView] = useState<PlanningView>('board');
  const [draftStatus, setDraftStatus] = useState<SceneStatus | null>(null);
  const [rowCount, setRowCount] = useState(0);
  const tabRefs = useRef(new Map<PlanningView, HTMLButtonElement>());
  const codexNames = usePlanningProject(projectId);
  const [filters, setFilters] = useFilters(projectId);
  const actions = useSceneActions();
  const guard = useWriteGuard();
  const shown = useMemo(() => visibleScenes(scenes, filters), [scenes, filters]);
  const tag = tagOf(locale);

  const onTabKey = (event: KeyboardEvent<HTMLDivElement>) => {
    const next = viewAfterKey(view, event.key);
    if (!next) return;
    event.preventDefault();
    setView(next);
    tabRefs.current.get(next)?.focus();
  };
  const addScene = () => {
    setView('board');
    setDraftStatus('idea');
  };
  const goToEditor = useCallback(() => useAppStore.getState().ui.setPage('editor'), []);

  // The main window shows nothing of a page that lives in its own window.
  if (detached && !embeddedInDetached) return null;
  if (!projectId) return null;

  const empty = scenes.length === 0 && (view === 'list' || (view === 'timeline' && rowCount === 0));
  const noneShown = !empty && shown.length === 0 && (view === 'list' || view === 'timeline');
  return (
    <div className="planning">
      <header className="planning__head">
        <h2 className="planning__title">{t('planning.title')}</h2>
        <div className="planning__tabs" role="tablist" aria-label={t('planning.viewsLabel')} onKeyDown={onTabKey}>
          {PLANNING_VIEWS.map((id) => (
            <button
              key={id}
              ref={(node) => {
                if (node) tabRefs.current.set(id, node);
                else tabRefs.current.delete(id);
              }}
              type="button"
              role="tab"
              id={`planning-tab-${id}`}
              aria-selected={view === id}
              aria-controls="planning-view"
              tabIndex={view === id ? 0 : -1}
              className={view === id ? 'is-active' : ''}
              onClick={() => setView(id)}
            >
              {t(VIEW_LABELS[id])}
            </button>
          ))}
        </div>
        <Button variant="primary" size="sm" onClick={addScene}>
          {t('planning.addScene')}
        </Button>
      </header>
      {view !== 'calendar' ? <FilterBar filters={filters} onChange={setFilters} scenes={scenes} codexNames={codexNames} /> : null}
      <div id="planning-view" className="planning__view" role="tabpanel" aria-labelledby={`planning-tab-${view}`} data-view={view}>
        {empty ? (
          <EmptyState
            title={t('planning.emptyTitle')}
            body={t('planning.emptyBody')}
            primaryCta={{ label: t('planning.emptyGoToEditor'), onClick: goToEditor }}
          />
        ) : null}
        {noneShown ? <p className="planning__none">{t('planning.noScenes')}</p> : null}
        {view === 'board' ? (
          <BoardView scenes={shown} chapters={chapters} draftStatus={draftStatus} onDraftChange={setDraftStatus} actions={actions} guard={guard} />
        ) : null}
        {view === 'list' && !empty ? (
          <ListView allScenes={scenes} shown={shown} chapters={chapters} acts={acts} characters={codexNames.character} actions={actions} guard={guard} />
        ) : null}
        {view === 'timeline' ? (
          <div hidden={empty}>
            <TimelineView
              projectId={projectId}
              cloudProjectId={cloudProjectId}
              shown={shown}
              onOpenInEditor={actions.openInEditor}
              guard={guard}
              onRowCount={setRowCount}
            />
          </div>
        ) : null}
        {view === 'calendar' ? <CalendarView projectId={projectId} dailyGoal={dailyGoal} languageTag={tag} guard={guard} /> : null}
      </div>
    </div>
  );
}

export default Planning;
