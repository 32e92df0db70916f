import { useCallback, useEffect, useState } from 'react';
import type { WritingSession } from '@/data/functions/types';
import { useAppStore } from '@/shell/store';
import { loadAppSettings } from '@/shell/settings';
import { dbGetProjects, dbGetStats, dbGetWritingSessions } from '../data';

/** The page's refresh rules: projects and figures on arrival, sessions per active project. */
export function useDashboardRefresh(onDashboard: boolean, activeProjectId: string | null) {
  const [sessions, setSessions] = useState<WritingSession[]>([]);
  const [showDailyPrompt, setShowDailyPrompt] = useState(true);

  const reloadProjectsAndStats = useCallback(async () => {
    const [projects, stats] = await Promise.all([dbGetProjects(), dbGetStats()]);
    const state = useAppStore.getState();
    state.projects.setProjects(projects);
    state.setStats(stats);
  }, []);

  const reloadSessions = useCallback(async (projectId: string | null) => {
    setSessions(projectId ? await dbGetWritingSessions(projectId) : []);
  }, []);

  // Read again each time the page comes to the front: the setting may have changed meanwhile.
  useEffect(() => {
    if (!onDashboard) return;
    let live = true;
    loadAppSettings()
      .then((settings) => { if (live) setShowDailyPrompt(settings.showDailyPrompt !== false); })
      .catch(() => {});
    return () => { live = false; };
  }, [onDashboard]);

  useEffect(() => {
    if (onDashboard) void reloadProjectsAndStats().catch(() => {});
  }, [onDashboard, reloadProjectsAndStats]);

  useEffect(() => {
    if (!onDashboard && activeProjectId === null) return;
    let live = true;
    (activeProjectId ? dbGetWritingSessions(activeProjectId) : Promise.resolve([]))
      .then((list) => { if (live) setSessions(list); })
      .catch(() => {});
    return () => { live = false; };
  }, [onDashboard, activeProjectId]);

  const refresh = useCallback(async () => {
    await Promise.all([reloadProjectsAndStats(), reloadSessions(useAppStore.getState().projects.activeProjectId)]);
  }, [reloadProjectsAndStats, reloadSessions]);

  return { sessions, showDailyPrompt, refresh };
}
