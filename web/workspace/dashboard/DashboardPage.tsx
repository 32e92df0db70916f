import { useCallback, useEffect, useMemo, useState } from 'react';
import type { LocalProject } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { useAppStore } from '@/shell/store';
import { useViewport } from '@/shell/frame/useViewport';
import { ConfirmModal, useConfirm } from '@/ui/kit/ConfirmModal';
import { EmptyState } from '@/ui/kit/EmptyState';
import { dataIsIncomplete, useDataProblems } from '@/shell/frame/dataProblems';
import { ActivityPanel } from './components/ActivityPanel';
import { Greeting } from './components/Greeting';
import { Hero } from './components/Hero';
import { NovelFormModal } from './components/NovelFormModal';
import { ProjectLibrary, type TeamContext } from './components/ProjectLibrary';
import { StatsGrid } from './components/StatsGrid';
import { currentPromptEngine, type DailyPrompt } from './dailyPrompt';
import { dbGetChapters, dbGetScenesByProject } from './data';
import { useDashboardRefresh } from './hooks/useDashboardRefresh';
import { useMilestoneNotice } from './hooks/useMilestoneNotice';
import { usePenName } from './hooks/usePenName';
import { useProjectActions } from './hooks/useProjectActions';
import { useProjectFigures } from './hooks/useProjectFigures';
import { usePullToRefresh } from './hooks/usePullToRefresh';
import { genreChoiceFor } from './model/genres';
import { haptic } from './model/haptics';
import type { NovelForm } from './model/novelForm';
import { cloudIdOf, fetchTeamProjectIds, transferProject } from './teams';
import { dashboardNotice } from './texts';
import './dashboard.css';

const PULL_MAX_WIDTH = 960;

export function DashboardPage() {
  const { t, locale } = useI18n();
  const incomplete = dataIsIncomplete(useDataProblems());
  const projects = useAppStore((s) => s.projects.projects);
  const activeProjectId = useAppStore((s) => s.projects.activeProjectId);
  // Whether it is in front, not which page is: a switch between two other pages draws nothing here.
  const onDashboard = useAppStore((s) => s.ui.currentPage === 'dashboard');
  const dailyWords = useAppStore((s) => s.ui.dailyWords);
  const dailyGoal = useAppStore((s) => s.ui.dailyGoal);
  const selectedTeamId = useAppStore((s) => s.ui.selectedTeamId);
  const selectedTeamName = useAppStore((s) => s.ui.selectedTeamName);
  const authStatus = useAppStore((s) => s.auth.status);
  const user = useAppStore((s) => s.auth.user);
  const stats = useAppStore((s) => s.stats);
  const pushToast = useAppStore((s) => s.ui.pushToast);

  const penName = usePenName(user);
  const actions = useProjectActions();
  const { confirm, modalProps } = useConfirm();
  const { sessions, showDailyPrompt, refresh } = useDashboardRefresh(onDashboard, activeProjectId);
  const figures = useProjectFigures(projects, onDashboard);
  useMilestoneNotice();

  const [createOpen, setCreateOpen] = useState(false);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [openMenuId, setOpenMenuId] = useState<string | null>(null);
  const [teamIds, setTeamIds] = useState<ReadonlySet<string>>(new Set());
  const [prompt, setPrompt] = useState<DailyPrompt | null>(null);
  const [promptDismissed, setPromptDismissed] = useState(false);

  useEffect(() => {
    if (onDashboard) setPromptDismissed(false);
  }, [onDashboard]);

  useEffect(() => {
    const openNew = () => setCreateOpen(true);
    window.addEventListener('dashboard:open-new-project', openNew);
    return () => window.removeEventListener('dashboard:open-new-project', openNew);
  }, []);

  const heroProject = projects.find((p) => p.id === activeProjectId) ?? projects[0] ?? null;

  useEffect(() => {
    const engine = currentPromptEngine();
    const project = projects.find((p) => p.id === activeProjectId);
    if (!onDashboard || !engine || !project) {
      setPrompt(null);
      return;
    }
    let live = true;
    engine.resetTodaysPromptList(project.id);
    Promise.all([dbGetChapters(project.id), dbGetScenesByProject(project.id)])
      .then(([chapters, scenes]) => {
        if (live) setPrompt(engine.getTodaysPrompt({ project, chapters, scenes, todayWordCount: dailyWords, dailyGoal }));
      })
      .catch(() => {});
    return () => { live = false; };
    // The prompt follows arrivals and the active project, not every word typed.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [onDashboard, activeProjectId, projects]);

  const signedInTeam = authStatus === 'authenticated' && selectedTeamId && selectedTeamName ? selectedTeamId : null;
  const reloadTeam = useCallback(async () => {
    setTeamIds(signedInTeam ? await fetchTeamProjectIds(signedInTeam) : new Set());
  }, [signedInTeam]);
  useEffect(() => {
    if (onDashboard || !signedInTeam) void reloadTeam();
  }, [onDashboard, signedInTeam, reloadTeam]);

  const team: TeamContext | null = signedInTeam && selectedTeamName
    ? {
      teamName: selectedTeamName,
      memberIds: teamIds,
      cloudIdOf,
      onMove: (cloudId, intoTeam) => {
        transferProject(cloudId, intoTeam ? signedInTeam : null)
          .then(async () => {
            pushToast(intoTeam
              ? { tone: 'success', title: t('teams.transferMoved'), description: selectedTeamName }
              : { tone: 'success', title: t('teams.transferRemoved') });
            await reloadTeam();
          })
          .catch(() => pushToast({ tone: 'error', title: t('teams.transferFailed') }));
      },
    }
    : null;

  const pull = usePullToRefresh({
    onRefresh: async () => {
      haptic('medium');
      await refresh();
    },
    enabled: useViewport().width < PULL_MAX_WIDTH,
  });

  const editingProject = projects.find((p) => p.id === editingId) ?? null;
  const editInitial = useMemo<Partial<NovelForm> | undefined>(() => {
    if (!editingProject) return undefined;
    return {
      title: editingProject.title,
      ...genreChoiceFor(editingProject.genre, t),
      emoji: editingProject.emoji ?? '',
      cover: editingProject.cover,
      coverPosition: editingProject.coverPosition ?? 50,
      targetWords: editingProject.goal ?? 90000,
      template: null,
    };
  }, [editingProject, t]);

  const onCoverError = (reason: 'unreadable' | 'too-large') =>
    pushToast({ tone: 'error', title: dashboardNotice(locale, reason === 'too-large' ? 'coverTooLarge' : 'coverUnreadable') });

  const openProject = (project: LocalProject) => {
    setOpenMenuId(null);
    actions.open(project.id);
  };

  const deleteProject = async (project: LocalProject) => {
    setOpenMenuId(null);
    const confirmed = await confirm({ title: t('dashboard.deleteConfirm'), danger: true });
    if (confirmed) await actions.remove(project.id);
  };

  const forms = (
    <>
      <NovelFormModal
        open={createOpen}
        mode="create"
        onClose={() => setCreateOpen(false)}
        onSubmit={async (form) => { if (await actions.create(form)) setCreateOpen(false); }}
        onCoverError={onCoverError}
      />
      <NovelFormModal
        open={editingProject !== null}
        mode="edit"
        initial={editInitial}
        onClose={() => setEditingId(null)}
        onSubmit={async (form) => { if (editingId && (await actions.edit(editingId, form))) setEditingId(null); }}
        onCoverError={onCoverError}
      />
      <ConfirmModal {...modalProps} />
    </>
  );

  // The dialogs sit at one place in the tree whichever layout shows, so a
  // form stays open when the first project appears or the last one goes.
  const heroFigures = heroProject ? figures.get(heroProject.id) : undefined;
  const pulled = pull.distance > 0;
  return (
    <div className="qs-dashboard" ref={pull.containerRef}>
      {projects.length === 0 && incomplete ? (
        // Stored projects that could not be read: no fresh start is offered over them.
        <div className="welcome-shell">
          <p className="qs-dashboard__unreadable">{t('crashRecovery.dataProblem.hiddenStart')}</p>
        </div>
      ) : projects.length === 0 ? (
        <div className="welcome-shell">
          <EmptyState
            illustration={<span style={{ fontSize: 64 }} aria-hidden="true">📖</span>}
            title={t('dashboard.createFirst')}
            body={t('dashboard.onboardingDesc')}
            primaryCta={{ label: t('dashboard.newNovel'), onClick: () => setCreateOpen(true) }}
            secondaryCta={{ label: t('dashboard.trySample'), onClick: () => void actions.createSample() }}
          />
        </div>
      ) : (
        <>
          {(pulled || pull.refreshing) && (
            <div className={`ptr-indicator${pull.refreshing ? ' refreshing' : ''}`} style={{ top: pull.distance - 36 }} aria-hidden="true">
              {pull.refreshing ? '↻' : pull.armed ? '↑' : '↓'}
            </div>
          )}
          <div
            className="qs-dashboard__content"
            style={{
              transform: pulled ? `translateY(${pull.distance}px)` : undefined,
              // A layer of its own only while a pull moves it: kept at all times, it held a window-sized picture of the page.
              willChange: pulled ? 'transform' : undefined,
              transition: !pull.refreshing && !pulled ? 'transform 180ms ease-out' : undefined,
            }}
          >
            <Greeting name={penName} onNew={() => setCreateOpen(true)} />
            {heroProject && heroFigures && (
              <Hero
                project={heroProject}
                figures={heroFigures}
                prompt={showDailyPrompt && !promptDismissed ? (prompt?.text ?? null) : null}
                onContinue={() => openProject(heroProject)}
                onOverview={() => actions.open(heroProject.id, 'planning')}
                onDismissPrompt={() => setPromptDismissed(true)}
              />
            )}
            <StatsGrid stats={stats} />
            <div className="qs-dash-split">
              <ProjectLibrary
                projects={projects}
                figures={figures}
                activeProjectId={activeProjectId}
                openMenuId={openMenuId}
                team={team}
                onOpenMenu={setOpenMenuId}
                onOpen={openProject}
                onEdit={(project) => { setOpenMenuId(null); setEditingId(project.id); }}
                onDelete={(project) => void deleteProject(project)}
                onNew={() => setCreateOpen(true)}
              />
              <ActivityPanel sessions={sessions} />
            </div>
          </div>
        </>
      )}
      {forms}
    </div>
  );
}

/** The name the frame's error boundary and page list know it by. */
export const Dashboard = DashboardPage;
export default DashboardPage;
