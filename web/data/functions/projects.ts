// Projects, the dashboard figures and writing sessions.
import { appEvents } from '../events';
import { CACHE_TTL } from '../queryCache';
import type { GlobalStats } from '../native/records';
import logger from '../../platform/logger';
import { loadCrdtStore } from './crdtStore';
import { applyPaging, cachedRead, changed, copy, localDate, replaceOrAppend, state } from './context';
import { forgetProjectDocs, removeProjectRecords } from './projectRemoval';
import { forgetProjectStorage, windowStorage } from './projectStorage';
import { ensureStarted } from './startup';
import type { DashboardStats, LocalProject, Paging, WritingSession } from './types';

export async function dbGetProjects(paging?: Paging): Promise<LocalProject[]> {
  ensureStarted();
  return copy(applyPaging(state.projects, paging));
}

export async function dbCreateProject(project: LocalProject): Promise<LocalProject> {
  ensureStarted();
  const stored = copy(project);
  state.projects.push(stored);
  changed(['projects'], ['stats:*']);
  appEvents.emit('project:created', { projectId: stored.id });
  return copy(stored);
}

export async function dbUpdateProject(id: string, fields: Partial<LocalProject>): Promise<void> {
  ensureStarted();
  const index = state.projects.findIndex((p) => p.id === id);
  if (index < 0) return;
  state.projects[index] = { ...state.projects[index], ...copy(fields), id };
  changed(['projects']);
  appEvents.emit('project:updated', { projectId: id });
}

/**
 * Removes the project with everything that belongs to it: its structure and
 * texts, codex, canvases, timeline, sessions, fingerprints, snapshots, plans,
 * comments and categories, its CRDT documents and what features keep for it in
 * local storage. The storage sweep waits for CRDT outbox entries already being
 * digested, which would otherwise land after it.
 */
export async function dbDeleteProject(id: string): Promise<void> {
  ensureStarted();
  if (!state.projects.some((p) => p.id === id)) return;
  // Loaded first, so the records and their documents go in one step.
  const crdtStore = await loadCrdtStore();
  if (!state.projects.some((p) => p.id === id)) return;
  const removal = removeProjectRecords(id);
  changed(removal.domains, removal.patterns);
  forgetProjectDocs(crdtStore, id, removal);
  await crdtStore.crdtOutboxSettled();
  const storage = windowStorage();
  if (storage) {
    try {
      forgetProjectStorage(storage, id);
    } catch (error) {
      logger.warn('project storage clean-up failed', 'data', { projectId: id, error });
    }
  }
  appEvents.emit('project:deleted', { projectId: id });
}

const sumRecordWords = (): number => [...state.sceneRecords.values()].reduce((sum, r) => sum + (Number(r.wordCount) || 0), 0);

/** Sessions of the last seven days, by the writer's calendar. */
function recentSessions(now: Date): WritingSession[] {
  const from = localDate(new Date(now.getTime() - 7 * 24 * 60 * 60 * 1000));
  return state.sessions.filter((s) => typeof s.date === 'string' && s.date >= from);
}

export function computeDashboardStats(now: Date = new Date(), locale?: string): DashboardStats {
  const recent = recentSessions(now);
  const weekWords = recent.reduce((sum, s) => sum + (Number(s.words) || 0), 0);
  const codexCount = state.codex.length;
  return {
    totalWords: sumRecordWords(),
    sessions: state.sessions.length,
    codexEntries: codexCount,
    aiRequests: 0,
    deltas: {
      words: weekWords > 0 ? `+${weekWords.toLocaleString(locale)} this week` : 'no data',
      sessions: recent.length > 0 ? `+${recent.length} in 7 days` : 'no data',
      codex: codexCount > 0 ? `${codexCount} entries` : 'no entries',
      ai: '—',
    },
  };
}

export async function dbGetStats(): Promise<DashboardStats> {
  ensureStarted();
  return cachedRead('stats:global', CACHE_TTL.short, () => computeDashboardStats());
}

export async function dbGetGlobalStats(): Promise<GlobalStats> {
  ensureStarted();
  return cachedRead('stats:global:full', CACHE_TTL.short, () => ({
    total_projects: state.projects.length,
    total_words: sumRecordWords(),
    total_scenes: state.scenes.length,
    total_codex_entries: state.codex.length,
    total_sessions: state.sessions.length,
    total_minutes: state.sessions.reduce((sum, s) => sum + (Number(s.duration) || 0), 0),
  }));
}

export async function dbGetWritingSessions(projectId: string): Promise<WritingSession[]> {
  ensureStarted();
  return copy(state.sessions.filter((s) => s.projectId === projectId));
}

export async function dbSaveWritingSession(session: WritingSession): Promise<WritingSession> {
  ensureStarted();
  const stored = copy(session);
  replaceOrAppend(state.sessions, stored);
  changed(['sessions'], ['stats:*']);
  return copy(stored);
}
