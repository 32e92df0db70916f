// The one object through which the front end reaches the native database and
// the credential store. Every method has a fixed answer for a window without
// the desktop program and for a failed command, so callers never branch on
// where they run.
import logger from '../../platform/logger';
import { invoke, isDesktop } from '../../platform/native';
import {
  zeroTotals,
  type GlobalStats,
  type NativeAct,
  type NativeAppointment,
  type NativeCanvasEdge,
  type NativeCanvasNode,
  type NativeChapter,
  type NativeCodexCustomType,
  type NativeCodexEntry,
  type NativeProject,
  type NativeScene,
  type NativeSceneSnapshot,
  type NativeWritingPlan,
  type NativeWritingStats,
} from './records';
import { keepWindowState } from '../../platform/windowState';

/** Tag of the facade's own log entries. */
export const NATIVE_DB_CONTEXT = 'nativeDb';
/** Tag of the methods whose successes are logged too. */
export const DB_CONTEXT = 'DB';

/**
 * The only names the credential store is asked about. A page script that was
 * tricked into asking for another name gets a refusal, not a stored value.
 */
export const SECURE_VALUE_KEYS = [
  'quillstead-ai-api-keys',
  'quillstead-ai-api-key',
  'auth.refresh_token',
  'auth.device_public_id',
  'aikeys.sync_passphrase',
] as const;

export function secureKeyRefusal(key: string): string {
  return `secure value key not allowed: ${key}`;
}

interface CallPlan<T> {
  command: string;
  args: Record<string, unknown>;
  /** Without the bridge: the answer, and the warning to log (none: silent). */
  absent: { value: T; warning?: string };
  /** On failure: the error message, then either rethrow or answer `value`. */
  failure: { message: string; rethrow: true } | { message: string; rethrow: false; value: T };
  /** Methods tagged "DB" log successes and log failures with the bare error. */
  success?: (answer: T) => string;
}

async function call<T>(plan: CallPlan<T>): Promise<T> {
  if (!isDesktop()) {
    if (plan.absent.warning) logger.warn(plan.absent.warning, NATIVE_DB_CONTEXT);
    return plan.absent.value;
  }
  try {
    const answer = (await invoke(plan.command, plan.args)) as T;
    if (plan.success) logger.info(plan.success(answer), DB_CONTEXT);
    return answer;
  } catch (error) {
    if (plan.success) logger.error(plan.failure.message, DB_CONTEXT, error);
    else logger.error(plan.failure.message, NATIVE_DB_CONTEXT, { error });
    if (plan.failure.rethrow) throw error;
    return plan.failure.value;
  }
}

const none = { value: undefined } as const;
const empty = <T>(): { value: T[] } => ({ value: [] });
const thrown = (message: string) => ({ message, rethrow: true }) as const;
const answered = <T>(message: string, value: T) => ({ message, rethrow: false, value }) as const;
const listLength = (answer: unknown): number => (Array.isArray(answer) ? answer.length : 0);
const unavailable = (what: string) => `Database not available — ${what}`;

function isAllowedSecureKey(key: string): boolean {
  return (SECURE_VALUE_KEYS as readonly string[]).includes(key);
}

// The native database refuses a session of a project it has no row for; the
// row is written first, and a failure of either is only worth one warning.
let statsFailureWarned = false;

function warnStatsFailureOnce(error: unknown): void {
  if (statsFailureWarned) {
    logger.debug('Failed to save writing stats', NATIVE_DB_CONTEXT, { error });
    return;
  }
  statsFailureWarned = true;
  logger.warn('Failed to save writing stats', NATIVE_DB_CONTEXT, { error });
}

export interface StatsProjectInfo {
  title?: string;
  createdAt?: string;
}

function projectRowFor(stats: NativeWritingStats, project: StatsProjectInfo = {}): NativeProject {
  const now = new Date().toISOString();
  return {
    id: stats.project_id,
    title: project.title ?? '',
    description: '',
    created_at: project.createdAt ?? now,
    updated_at: now,
    theme: '',
  };
}

export const nativeDb = {
  init: () =>
    call<void>({
      command: 'init_db',
      args: {},
      absent: { value: undefined, warning: 'Desktop shell not available — running in web mode without the native database' },
      failure: thrown('Failed to initialize database'),
      success: () => 'Database initialized successfully',
    }),

  saveProject: (project: NativeProject) =>
    call<void>({
      command: 'save_project',
      args: { project },
      absent: { value: undefined, warning: unavailable('project will not persist') },
      failure: thrown('Failed to save project'),
      success: () => `Project "${project.title}" saved`,
    }),

  loadProjects: () =>
    call<NativeProject[]>({
      command: 'load_projects',
      args: {},
      absent: { value: [], warning: unavailable('returning empty projects') },
      failure: answered('Failed to load projects', []),
      success: (answer) => `Loaded ${listLength(answer)} projects from database`,
    }),

  deleteProject: (id: string) =>
    call<void>({
      command: 'delete_project',
      args: { projectId: id },
      absent: { value: undefined, warning: unavailable('cannot delete project') },
      failure: thrown('Failed to delete project'),
      success: () => `Project deleted: ${id}`,
    }),

  saveScene: (scene: NativeScene) =>
    call<void>({
      command: 'save_scene',
      args: { scene },
      absent: { value: undefined, warning: unavailable('scene will not persist') },
      failure: thrown('Failed to save scene'),
      success: () => `Scene "${(scene as { title?: unknown }).title}" saved`,
    }),

  loadScenes: (projectId: string) =>
    call<NativeScene[]>({
      command: 'load_scenes',
      args: { projectId },
      absent: { value: [], warning: unavailable('returning empty scenes') },
      failure: answered('Failed to load scenes', []),
      success: (answer) => `Loaded ${listLength(answer)} scenes for project ${projectId}`,
    }),

  /**
   * Never throws and is not awaited by the session tracker: the session lives
   * in the local domain whatever happens here.
   */
  async saveWritingStats(stats: NativeWritingStats, project?: StatsProjectInfo): Promise<void> {
    if (!isDesktop()) return;
    try {
      await invoke('save_project', { project: projectRowFor(stats, project) });
      await invoke('save_writing_stats', { stats });
    } catch (error) {
      warnStatsFailureOnce(error);
    }
  },

  getGlobalStats: () =>
    call<GlobalStats>({
      command: 'get_global_stats',
      args: {},
      absent: { value: zeroTotals() },
      failure: answered('Failed to get global stats', zeroTotals()),
    }),

  deleteScene: (id: string) =>
    call<void>({
      command: 'delete_scene',
      args: { sceneId: id },
      absent: { value: undefined, warning: unavailable('cannot delete scene') },
      failure: thrown('Failed to delete scene'),
      success: () => `Scene deleted: ${id}`,
    }),

  saveChapter: (chapter: NativeChapter) =>
    call<void>({ command: 'save_chapter', args: { chapter }, absent: none, failure: thrown('Failed to save chapter') }),
  loadChapters: (projectId: string) =>
    call<NativeChapter[]>({
      command: 'load_chapters',
      args: { projectId },
      absent: empty(),
      failure: answered('Failed to load chapters', []),
    }),
  deleteChapter: (id: string) =>
    call<void>({ command: 'delete_chapter', args: { chapterId: id }, absent: none, failure: thrown('Failed to delete chapter') }),

  saveAct: (act: NativeAct) =>
    call<void>({ command: 'save_act', args: { act }, absent: none, failure: thrown('Failed to save act') }),
  loadActs: (projectId: string) =>
    call<NativeAct[]>({ command: 'load_acts', args: { projectId }, absent: empty(), failure: answered('Failed to load acts', []) }),
  deleteAct: (id: string) =>
    call<void>({ command: 'delete_act', args: { actId: id }, absent: none, failure: thrown('Failed to delete act') }),

  upsertCanvasNode: (node: NativeCanvasNode) =>
    call<void>({ command: 'upsert_canvas_node', args: { node }, absent: none, failure: thrown('Failed to upsert canvas node') }),
  loadCanvasNodes: (projectId: string) =>
    call<NativeCanvasNode[]>({
      command: 'load_canvas_nodes',
      args: { projectId },
      absent: empty(),
      failure: answered('Failed to load canvas nodes', []),
    }),
  deleteCanvasNode: (id: string) =>
    call<void>({ command: 'delete_canvas_node', args: { nodeId: id }, absent: none, failure: thrown('Failed to delete canvas node') }),
  updateCanvasNodePosition: (id: string, x: number, y: number, updatedAt: string) =>
    call<void>({
      command: 'update_canvas_node_position',
      args: { nodeId: id, x, y, updatedAt },
      absent: none,
      failure: thrown('Failed to update canvas node position'),
    }),

  upsertCanvasEdge: (edge: NativeCanvasEdge) =>
    call<void>({ command: 'upsert_canvas_edge', args: { edge }, absent: none, failure: thrown('Failed to upsert canvas edge') }),
  loadCanvasEdges: (projectId: string) =>
    call<NativeCanvasEdge[]>({
      command: 'load_canvas_edges',
      args: { projectId },
      absent: empty(),
      failure: answered('Failed to load canvas edges', []),
    }),
  deleteCanvasEdge: (id: string) =>
    call<void>({ command: 'delete_canvas_edge', args: { edgeId: id }, absent: none, failure: thrown('Failed to delete canvas edge') }),

  saveCodexCustomType: (cct: NativeCodexCustomType) =>
    call<void>({ command: 'save_codex_custom_type', args: { cct }, absent: none, failure: thrown('Failed to save codex custom type') }),
  loadCodexCustomTypes: (projectId: string) =>
    call<NativeCodexCustomType[]>({
      command: 'load_codex_custom_types',
      args: { projectId },
      absent: empty(),
      failure: answered('Failed to load codex custom types', []),
    }),
  deleteCodexCustomType: (id: string) =>
    call<void>({ command: 'delete_codex_custom_type', args: { id }, absent: none, failure: thrown('Failed to delete codex custom type') }),

  saveWritingPlan: (plan: NativeWritingPlan) =>
    call<void>({ command: 'save_writing_plan', args: { plan }, absent: none, failure: thrown('Failed to save writing plan') }),
  loadWritingPlans: (projectId: string) =>
    call<NativeWritingPlan[]>({
      command: 'load_writing_plans',
      args: { projectId },
      absent: empty(),
      failure: answered('Failed to load writing plans', []),
    }),
  deleteWritingPlan: (id: string) =>
    call<void>({ command: 'delete_writing_plan', args: { id }, absent: none, failure: thrown('Failed to delete writing plan') }),

  saveAppointment: (appt: NativeAppointment) =>
    call<void>({ command: 'save_appointment', args: { appt }, absent: none, failure: thrown('Failed to save appointment') }),
  loadAppointments: (projectId: string) =>
    call<NativeAppointment[]>({
      command: 'load_appointments',
      args: { projectId },
      absent: empty(),
      failure: answered('Failed to load appointments', []),
    }),
  deleteAppointment: (id: string) =>
    call<void>({ command: 'delete_appointment', args: { id }, absent: none, failure: thrown('Failed to delete appointment') }),

  saveSceneSnapshot: (snap: NativeSceneSnapshot) =>
    call<void>({ command: 'save_scene_snapshot', args: { snap }, absent: none, failure: thrown('Failed to save scene snapshot') }),
  loadSceneSnapshots: (sceneId: string) =>
    call<NativeSceneSnapshot[]>({
      command: 'load_scene_snapshots',
      args: { sceneId },
      absent: empty(),
      failure: answered('Failed to load scene snapshots', []),
    }),
  deleteSceneSnapshot: (id: string) =>
    call<void>({ command: 'delete_scene_snapshot', args: { id }, absent: none, failure: thrown('Failed to delete scene snapshot') }),

  exportProjectJson: (projectId: string) =>
    call<string>({
      command: 'export_project_json',
      args: { projectId },
      absent: { value: '{}' },
      failure: answered('Failed to export project json', '{}'),
    }),

  storeSecureValue(key: string, value: string): Promise<void> {
    if (!isAllowedSecureKey(key)) return refuseSecureKey(key, true);
    return call<void>({
      command: 'store_secure_value',
      args: { key, value },
      absent: none,
      failure: thrown('Failed to store secure value'),
    });
  },
  getSecureValue(key: string): Promise<string | null> {
    if (!isAllowedSecureKey(key)) return refuseSecureKey(key, false).then(() => null);
    return call<string | null>({
      command: 'get_secure_value',
      args: { key },
      absent: { value: null },
      failure: answered('Failed to get secure value', null),
    });
  },
  deleteSecureValue(key: string): Promise<void> {
    if (!isAllowedSecureKey(key)) return refuseSecureKey(key, false);
    return call<void>({
      command: 'delete_secure_value',
      args: { key },
      absent: none,
      failure: answered('Failed to delete secure value', undefined),
    });
  },

  saveCodexEntry: (entry: NativeCodexEntry) =>
    call<void>({
      command: 'save_codex_entry',
      args: { entry },
      absent: { value: undefined, warning: unavailable('codex entry will not persist') },
      failure: thrown('Failed to save codex entry'),
      success: () => `Codex entry "${(entry as { title?: unknown }).title}" saved`,
    }),

  loadCodexEntries: (projectId: string) =>
    call<NativeCodexEntry[]>({
      command: 'load_codex_entries',
      args: { projectId },
      absent: { value: [], warning: unavailable('returning empty codex entries') },
      failure: answered('Failed to load codex entries', []),
      success: (answer) => `Loaded ${listLength(answer)} codex entries for project ${projectId}`,
    }),
};

async function refuseSecureKey(key: string, rethrow: boolean): Promise<void> {
  const error = secureKeyRefusal(key);
  logger.error('Secure value key refused', NATIVE_DB_CONTEXT, { error });
  if (rethrow) throw error;
}

export type NativeDb = typeof nativeDb;

keepWindowState('native db warnings', () => {
  statsFailureWarned = false;
});
