// Filling the window's memory from the persistence engine once per window:
// the tutorial seed on a true first run, two migrations of older layouts, and
// the getters and receivers through which the engine writes and cross-window
// merges reach this memory.
import logger from '../../platform/logger';
import { makeId } from '../ids';
import {
  seedCanvasEdges,
  seedCanvasNodes,
  seedChapters,
  seedCodexEntries,
  seedProjects,
  seedSceneRecords,
  seedScenes,
  seedSessions,
} from '../seed';
import {
  changed,
  dataEngine,
  defaultAiSettings,
  emptyDataState,
  nowIso,
  replaceState,
  state,
  type DataState,
  type DomainName,
} from './context';
import { windowStorage } from './projectStorage';
import { reloadWhenRestoredElsewhere } from './restoreHold';
import { applyStagedRestore } from '../persistence/stagedRestore';
import type { AiSettings, CanvasDomain, FingerprintSnapshot, LocalCanvas, SceneRecord, TimelineDomain } from './types';

const CONTEXT = 'data';
export const LEGACY_CUSTOM_TYPES_PREFIX = 'quillstead:codex-custom-types:';

const SEEDED: readonly DomainName[] = ['projects', 'chapters', 'scenes', 'codex', 'scene-records', 'sessions', 'canvas'];

let started = false;
/**
 * Whether this profile held the writer's data somewhere besides the local
 * domains (the native database, automatic backups): null until asked. A store
 * that lost its domains (damaged, recovered empty) must not be taken for a
 * first run, or the tutorial would be seeded over the writer's profile.
 */
let earlierData: boolean | null = null;

export interface EarlierDataProbe {
  /** The native database's count of projects (0 outside the desktop program). */
  nativeProjectCount(): Promise<number>;
  /** Whether the data directory's `backups` folder holds any file. */
  backupsPresent(): Promise<boolean>;
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const listOr = <T>(value: unknown, fallback: () => T[]): T[] => (Array.isArray(value) ? (value as T[]) : fallback());

function highestFingerprintId(list: FingerprintSnapshot[]): number {
  return list.reduce((max, snap) => (Number.isInteger(snap.id) && snap.id > max ? snap.id : max), 0);
}

function recordsMap(list: SceneRecord[]): Map<string, SceneRecord> {
  const map = new Map<string, SceneRecord>();
  for (const record of list) if (record && typeof record.id === 'string') map.set(record.id, record);
  return map;
}

function canvasFrom(value: unknown): CanvasDomain {
  const v = isObject(value) ? value : {};
  return {
    nodes: listOr(v.nodes, () => []),
    edges: listOr(v.edges, () => []),
    canvases: listOr(v.canvases, () => []),
  };
}

function timelineFrom(value: unknown): TimelineDomain {
  const v = isObject(value) ? value : {};
  return { rows: listOr(v.rows, () => []), placements: listOr(v.placements, () => []) };
}

function aiSettingsFrom(value: unknown): AiSettings {
  return isObject(value) ? (value as unknown as AiSettings) : defaultAiSettings();
}

/**
 * A fresh profile has no stored domain at all. Only then does the tutorial
 * arrive; a list the writer emptied (or one that could not be read) stays as it
 * is, so deleted tutorial records never come back. Whether a domain's text is
 * there is all this needs: each text is parsed once, by the load that follows
 * (a large manuscript's scene texts take a while). The engine of a window
 * reads the window's local storage, as this does.
 */
function isTrueFirstRun(storage: Storage | null): boolean {
  return dataEngine()
    .registry.list()
    .every(({ storageKey }) => !storedText(storage, storageKey));
}

function storedText(storage: Storage | null, key: string): string | null {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/**
 * Asked once before the first start of the data layer, when the local domains
 * hold nothing: answers whether the profile had data elsewhere. A probe that
 * fails counts as no evidence.
 */
export async function checkForEarlierData(probe: EarlierDataProbe): Promise<boolean> {
  if (started || !isTrueFirstRun(windowStorage())) return earlierData ?? false;
  const [projects, backups] = await Promise.all([
    probe.nativeProjectCount().catch(() => 0),
    probe.backupsPresent().catch(() => false),
  ]);
  earlierData = projects > 0 || backups;
  if (earlierData) {
    logger.warn(
      `local data is missing, but this profile had data (${projects} project(s) in the native database${backups ? ', automatic backups' : ''}): the tutorial is not seeded`,
      CONTEXT,
    );
  }
  return earlierData;
}

/** True when this start found no local data although the profile had some. */
export function localDataMissing(): boolean {
  return earlierData === true;
}

function fillFromStorage(values: Record<string, unknown>, firstRun: boolean): DataState {
  const next = emptyDataState();
  const seeded = <T>(id: string, seed: () => T[]): T[] => (firstRun ? seed() : listOr<T>(values[id], () => []));
  next.projects = seeded('projects', seedProjects);
  next.chapters = seeded('chapters', seedChapters);
  next.scenes = seeded('scenes', seedScenes);
  next.codex = seeded('codex', seedCodexEntries);
  if (firstRun) next.sceneRecords = recordsMap(seedSceneRecords());
  next.sessions = seeded('sessions', seedSessions);
  next.acts = listOr(values.acts, () => []);
  next.customTypes = listOr(values['codex-custom-types'], () => []);
  next.comments = listOr(values.comments, () => []);
  next.categories = listOr(values['comment-categories'], () => []);
  next.fingerprints = listOr(values.fingerprints, () => []);
  next.snapshots = listOr(values['scene-snapshots'], () => []);
  next.plans = listOr(values['writing-plans'], () => []);
  next.appointments = listOr(values.appointments, () => []);
  next.aiSettings = aiSettingsFrom(values['ai-settings']);
  next.canvas = firstRun
    ? { nodes: seedCanvasNodes(), edges: seedCanvasEdges(), canvases: [] }
    : canvasFrom(values.canvas);
  next.timeline = timelineFrom(values.timeline);
  next.nextFingerprintId = highestFingerprintId(next.fingerprints) + 1;
  return next;
}

/** Nodes and edges from before several canvases existed go onto each project's canvas "Main". */
export function migrateCanvasIds(canvas: CanvasDomain): boolean {
  const loose = [...canvas.nodes, ...canvas.edges].filter((item) => !item.canvasId);
  if (loose.length === 0) return false;
  const mainOf = new Map<string, LocalCanvas>();
  for (const { projectId } of loose) {
    if (mainOf.has(projectId)) continue;
    let main = canvas.canvases.find((c) => c.projectId === projectId && c.order === 0);
    if (!main) {
      const at = nowIso();
      main = { id: makeId('canvas'), projectId, name: 'Main', order: 0, createdAt: at, updatedAt: at };
      canvas.canvases.push(main);
    }
    mainOf.set(projectId, main);
  }
  for (const item of loose) item.canvasId = mainOf.get(item.projectId)!.id;
  return true;
}

/**
 * Custom codex types once lived under one key per project. Keys whose value
 * cannot be read are kept (their text may still be recovered by hand).
 */
export function migrateLegacyCustomTypes(next: DataState): boolean {
  if (next.customTypes.length > 0) return false;
  let storage: Storage;
  try {
    storage = localStorage;
  } catch {
    return false;
  }
  const keys: string[] = [];
  for (let i = 0; i < storage.length; i += 1) {
    const key = storage.key(i);
    if (key?.startsWith(LEGACY_CUSTOM_TYPES_PREFIX)) keys.push(key);
  }
  let added = false;
  for (const key of keys) {
    const projectId = key.slice(LEGACY_CUSTOM_TYPES_PREFIX.length);
    let labels: unknown;
    try {
      labels = JSON.parse(storage.getItem(key) ?? '');
    } catch {
      logger.warn(`legacy custom types under ${key} could not be read; the key is kept`, CONTEXT);
      continue;
    }
    if (!Array.isArray(labels)) {
      logger.warn(`legacy custom types under ${key} are not a list; the key is kept`, CONTEXT);
      continue;
    }
    for (const item of labels) {
      if (typeof item !== 'string' || item.trim() === '') continue;
      next.customTypes.push({ id: makeId('cct'), projectId, label: item.trim(), createdAt: nowIso() });
      added = true;
    }
    try {
      storage.removeItem(key);
    } catch {
      // The types are in memory and will be written; a stale key is harmless.
    }
  }
  return added;
}

function registerWithEngine(): void {
  const engine = dataEngine();
  const getters: Record<DomainName, () => unknown> = {
    projects: () => state.projects,
    chapters: () => state.chapters,
    acts: () => state.acts,
    scenes: () => state.scenes,
    'scene-records': () => [...state.sceneRecords.values()],
    codex: () => state.codex,
    'codex-custom-types': () => state.customTypes,
    canvas: () => state.canvas,
    timeline: () => state.timeline,
    sessions: () => state.sessions,
    fingerprints: () => state.fingerprints,
    'ai-settings': () => state.aiSettings,
    'scene-snapshots': () => state.snapshots,
    'writing-plans': () => state.plans,
    appointments: () => state.appointments,
    comments: () => state.comments,
    'comment-categories': () => state.categories,
  };
  // Another window's copy (or the merge of both) replaces ours in place.
  const receivers: Record<DomainName, (value: unknown) => void> = {
    projects: (v) => (state.projects = listOr(v, () => [])),
    chapters: (v) => (state.chapters = listOr(v, () => [])),
    acts: (v) => (state.acts = listOr(v, () => [])),
    scenes: (v) => (state.scenes = listOr(v, () => [])),
    'scene-records': (v) => (state.sceneRecords = recordsMap(listOr(v, () => []))),
    codex: (v) => (state.codex = listOr(v, () => [])),
    'codex-custom-types': (v) => (state.customTypes = listOr(v, () => [])),
    canvas: (v) => (state.canvas = canvasFrom(v)),
    timeline: (v) => (state.timeline = timelineFrom(v)),
    sessions: (v) => (state.sessions = listOr(v, () => [])),
    fingerprints: (v) => {
      state.fingerprints = listOr(v, () => []);
      state.nextFingerprintId = Math.max(state.nextFingerprintId, highestFingerprintId(state.fingerprints) + 1);
    },
    'ai-settings': (v) => (state.aiSettings = aiSettingsFrom(v)),
    'scene-snapshots': (v) => (state.snapshots = listOr(v, () => [])),
    'writing-plans': (v) => (state.plans = listOr(v, () => [])),
    appointments: (v) => (state.appointments = listOr(v, () => [])),
    comments: (v) => (state.comments = listOr(v, () => [])),
    'comment-categories': (v) => (state.categories = listOr(v, () => [])),
  };
  for (const id of Object.keys(getters) as DomainName[]) {
    engine.registerDomainGetter(id, getters[id]);
    engine.registerDomainReceiver(id, receivers[id]);
  }
}

/**
 * The scene texts are most of a manuscript's stored bytes, and no start-up
 * step needs them: they are read at their first use instead of at start.
 */
const READ_AT_FIRST_USE: readonly DomainName[] = ['scene-records'];

/**
 * Makes `state.sceneRecords` read its domain when first touched, unless it
 * starts with `known` (the seed); whatever is assigned to it later (a
 * restore, another window's copy) counts as read.
 */
function readSceneRecordsAtFirstUse(known: Map<string, SceneRecord> | null): void {
  let records = known;
  Object.defineProperty(state, 'sceneRecords', {
    configurable: true,
    enumerable: true,
    get(): Map<string, SceneRecord> {
      if (records === null) dataEngine().ensureDomainLoaded('scene-records');
      // Only an engine that knows no such domain leaves it unread.
      records ??= new Map();
      return records;
    },
    set(value: Map<string, SceneRecord>) {
      records = value;
    },
  });
}

/** Loads every domain into memory (the scene texts when first used); later calls do nothing. */
/** A restore the program was stopped in the middle of is finished before anything is read. */
function finishStagedRestore(): void {
  const storage = windowStorage();
  if (!storage) return;
  try {
    const staged = applyStagedRestore(storage);
    if (staged) logger.info(`finished the restore ${staged.id} left at the last start`, CONTEXT);
  } catch (error) {
    logger.error('a restore left at the last start could not be finished', CONTEXT, { error });
  }
}

export function startDataLayer(): void {
  if (started) return;
  started = true;
  finishStagedRestore();
  reloadWhenRestoredElsewhere();
  const engine = dataEngine();
  const firstRun = isTrueFirstRun(windowStorage()) && earlierData !== true;
  const next = fillFromStorage(engine.loadAllDomains({ readLater: firstRun ? [] : READ_AT_FIRST_USE }), firstRun);
  const canvasMigrated = migrateCanvasIds(next.canvas);
  const typesMigrated = migrateLegacyCustomTypes(next);
  replaceState(next);
  readSceneRecordsAtFirstUse(firstRun ? next.sceneRecords : null);
  registerWithEngine();

  const marks: DomainName[] = [];
  // The seed is written at once, so the next start finds it stored and an
  // emptied list is never mistaken for a fresh profile.
  if (firstRun) marks.push(...SEEDED);
  if (canvasMigrated) marks.push('canvas');
  if (typesMigrated) marks.push('codex-custom-types');
  if (marks.length > 0) changed([...new Set(marks)]);
  if (firstRun) void engine.flushIfFirstRun();
}

/** Every data function calls this first; the start happens on first use. */
export function ensureStarted(): void {
  if (!started) startDataLayer();
}

/** Tests start the layer afresh over a new engine and storage. */
export function restartDataLayerForTests(): void {
  started = false;
  earlierData = null;
  startDataLayer();
}

/** Tests prepare a start with the probe's answer before it runs. */
export function resetDataLayerStartForTests(): void {
  started = false;
  earlierData = null;
}
