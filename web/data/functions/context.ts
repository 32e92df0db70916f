// The window's in-memory copy of every domain and the few helpers each data
// function uses to report a change: dirty marks, the debounced flush, cache
// invalidation. Records never leave this module by reference: readers get
// copies and writers store copies, so a caller's later mutation cannot become
// an unsaved change the engine does not know about.
import { queryCache } from '../queryCache';
import { DEFAULT_AI_PROMPT, DEFAULT_OLLAMA_URL } from './aiDefaults';
import { persistenceEngine, type PersistenceEngine } from '../persistence';
import type {
  AiSettings,
  CanvasDomain,
  FingerprintSnapshot,
  LocalAct,
  LocalAppointment,
  LocalChapter,
  LocalCodexCustomType,
  LocalCodexEntry,
  LocalComment,
  LocalCommentCategory,
  LocalProject,
  LocalScene,
  LocalSceneSnapshot,
  LocalWritingPlan,
  Paging,
  SceneRecord,
  TimelineDomain,
  WritingSession,
} from './types';

export type DomainName =
  | 'projects'
  | 'chapters'
  | 'scenes'
  | 'acts'
  | 'scene-records'
  | 'codex'
  | 'canvas'
  | 'sessions'
  | 'fingerprints'
  | 'ai-settings'
  | 'scene-snapshots'
  | 'writing-plans'
  | 'appointments'
  | 'codex-custom-types'
  | 'timeline'
  | 'comments'
  | 'comment-categories';

export interface DataState {
  projects: LocalProject[];
  chapters: LocalChapter[];
  acts: LocalAct[];
  scenes: LocalScene[];
  /** Insertion order is the stored order. */
  sceneRecords: Map<string, SceneRecord>;
  codex: LocalCodexEntry[];
  customTypes: LocalCodexCustomType[];
  canvas: CanvasDomain;
  timeline: TimelineDomain;
  sessions: WritingSession[];
  fingerprints: FingerprintSnapshot[];
  nextFingerprintId: number;
  aiSettings: AiSettings;
  /** Keys last handed to `dbSaveAiSettings` in this window; used when the secure store has none. */
  windowKeys: { apiKey: string; apiKeys: Record<string, string> };
  snapshots: LocalSceneSnapshot[];
  plans: LocalWritingPlan[];
  appointments: LocalAppointment[];
  comments: LocalComment[];
  categories: LocalCommentCategory[];
  ensuredCategoryProjects: Set<string>;
}


export function defaultAiSettings(): AiSettings {
  return {
    id: 'ai-settings',
    provider: 'OpenRouter',
    apiKey: '',
    apiKeys: {},
    ollamaUrl: DEFAULT_OLLAMA_URL,
    model: 'gpt-4.1-mini',
    prompt: DEFAULT_AI_PROMPT,
    writingStyle: [],
    aiPersona: 'concise',
  };
}

export function emptyDataState(): DataState {
  return {
    projects: [],
    chapters: [],
    acts: [],
    scenes: [],
    sceneRecords: new Map(),
    codex: [],
    customTypes: [],
    canvas: { nodes: [], edges: [], canvases: [] },
    timeline: { rows: [], placements: [] },
    sessions: [],
    fingerprints: [],
    nextFingerprintId: 1,
    aiSettings: defaultAiSettings(),
    windowKeys: { apiKey: '', apiKeys: {} },
    snapshots: [],
    plans: [],
    appointments: [],
    comments: [],
    categories: [],
    ensuredCategoryProjects: new Set(),
  };
}

/** The live state. Only the data functions touch it. */
export const state: DataState = emptyDataState();

let engine: PersistenceEngine = persistenceEngine;

export function dataEngine(): PersistenceEngine {
  return engine;
}

/** Puts the data layer on another engine: tests run it over their own storage. */
export function setDataEngine(next: PersistenceEngine): void {
  engine = next;
}

export function replaceState(next: DataState): void {
  Object.assign(state, next);
}

export function copy<T>(value: T): T {
  if (value === undefined || value === null) return value;
  return structuredClone(value);
}

/** Marks the changed domains, schedules the flush and drops stale cached reads. */
export function changed(domains: readonly DomainName[], patterns: readonly string[] = []): void {
  for (const domain of domains) engine.markDomainDirty(domain);
  engine.scheduleFlush();
  for (const pattern of patterns) queryCache.invalidateByPattern(pattern);
}

/** A cached read; the cache keeps its own copy and every caller gets a fresh one. */
export async function cachedRead<T>(key: string, ttlMs: number, read: () => T): Promise<T> {
  return copy(await queryCache.get(key, () => copy(read()), ttlMs));
}

export function applyPaging<T>(list: T[], paging?: Paging): T[] {
  if (!paging || (paging.limit === undefined && paging.offset === undefined)) return list;
  const offset = Math.max(0, paging.offset ?? 0);
  return paging.limit === undefined ? list.slice(offset) : list.slice(offset, offset + Math.max(0, paging.limit));
}

export function nowIso(): string {
  return new Date().toISOString();
}

/** The writer's local calendar date, YYYY-MM-DD. */
export function localDate(at: Date = new Date()): string {
  const y = at.getFullYear();
  const m = String(at.getMonth() + 1).padStart(2, '0');
  const d = String(at.getDate()).padStart(2, '0');
  return `${y}-${m}-${d}`;
}

export function replaceOrAppend<T extends { id: unknown }>(list: T[], record: T): void {
  const index = list.findIndex((item) => item.id === record.id);
  if (index >= 0) list[index] = record;
  else list.push(record);
}

export function removeWhere<T>(list: T[], drop: (item: T) => boolean): number {
  let removed = 0;
  for (let i = list.length - 1; i >= 0; i -= 1) {
    if (drop(list[i])) {
      list.splice(i, 1);
      removed += 1;
    }
  }
  return removed;
}

export const EMPTY_SCENE_CONTENT = JSON.stringify({ type: 'doc', content: [{ type: 'paragraph' }] });
