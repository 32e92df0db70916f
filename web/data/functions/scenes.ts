// Scenes (metadata) and their scene records (the text).
import { appEvents } from '../events';
import { makeId } from '../ids';
import { CACHE_TTL } from '../queryCache';
import { cachedRead, changed, copy, EMPTY_SCENE_CONTENT, nowIso, state } from './context';
import { forgetSceneTraces, projectOfScene, removeSceneRecords } from './sceneRemoval';
import { scenePlainText, searchSnippet } from './sceneText';
import { ensureStarted } from './startup';
import type { LocalScene, SceneRecord, SearchHit } from './types';

export class StaleWriteError extends Error {
  constructor(readonly sceneId: string) {
    super(`Stale write: scene ${sceneId} was modified after you loaded it.`);
    this.name = 'StaleWriteError';
  }
}

function projectSceneList(projectId: string): LocalScene[] {
  const chapterIds = new Set(state.chapters.filter((c) => c.projectId === projectId).map((c) => c.id));
  return state.scenes.filter((s) => chapterIds.has(s.chapterId));
}

/**
 * Replaces the scene's metadata by a changed copy, in its place in the list.
 * Scenes, like scene records, are stored one key per record and the engine
 * finds the changed ones by identity: a scene changed in place would not be written.
 */
function replaceScene(id: string, fields: Partial<LocalScene>): void {
  const index = state.scenes.findIndex((s) => s.id === id);
  if (index >= 0) state.scenes[index] = { ...state.scenes[index], ...fields, id };
}

export function emptySceneRecord(scene: Pick<LocalScene, 'id' | 'title' | 'wordCount'>): SceneRecord {
  return { id: scene.id, title: scene.title, wordCount: scene.wordCount ?? 0, updatedAt: nowIso(), content: EMPTY_SCENE_CONTENT };
}

export async function dbGetScenesByProject(projectId: string): Promise<LocalScene[]> {
  ensureStarted();
  return cachedRead(`scenes:byProject:${projectId}`, CACHE_TTL.medium, () => projectSceneList(projectId));
}

export async function dbGetAllScenes(): Promise<LocalScene[]> {
  ensureStarted();
  return cachedRead('scenes:all', CACHE_TTL.medium, () => state.scenes);
}

export interface CreateSceneOptions {
  status?: string;
  pov?: string;
  act?: number;
  synopsis?: string;
  order?: number;
}

export async function dbCreateScene(chapterId: string, title: string, options: CreateSceneOptions = {}): Promise<LocalScene> {
  ensureStarted();
  const scene: LocalScene = {
    id: makeId('scene'),
    chapterId,
    title,
    status: options.status ?? 'draft',
    wordCount: 0,
    pov: options.pov ?? '',
    act: options.act ?? 1,
    tags: [],
    tension: 20,
    synopsis: options.synopsis ?? '',
  };
  if (options.order !== undefined) scene.order = options.order;
  state.scenes.push(scene);
  state.sceneRecords.set(scene.id, emptySceneRecord({ id: scene.id, title, wordCount: 0 }));
  changed(['scenes', 'scene-records'], ['stats:*', 'scenes:*']);
  appEvents.emit('scene:created', { sceneId: scene.id, chapterId });
  return copy(scene);
}

export async function dbUpdateScene(id: string, fields: Partial<LocalScene>): Promise<LocalScene | null> {
  ensureStarted();
  const index = state.scenes.findIndex((s) => s.id === id);
  if (index < 0) return null;
  state.scenes[index] = { ...state.scenes[index], ...copy(fields), id };
  // Records are replaced, never changed in place: the engine finds the changed ones by identity.
  const record = state.sceneRecords.get(id);
  if (record) state.sceneRecords.set(id, { ...record, updatedAt: nowIso() });
  changed(['scenes', 'scene-records'], ['scenes:*']);
  return copy(state.scenes[index]);
}

export async function dbUpdateSceneTitle(id: string, title: string): Promise<void> {
  ensureStarted();
  const record = state.sceneRecords.get(id);
  if (!record) return;
  state.sceneRecords.set(id, { ...record, title, updatedAt: nowIso() });
  replaceScene(id, { title });
  changed(['scenes', 'scene-records'], ['scenes:*']);
}

export async function dbUpdateSceneStyle(id: string, fields: Pick<Partial<LocalScene>, 'fontFamily' | 'textColor'>): Promise<void> {
  ensureStarted();
  const scene = state.scenes.find((s) => s.id === id);
  const record = state.sceneRecords.get(id);
  if (!scene && !record) return;
  const style = copy(fields);
  if (record) state.sceneRecords.set(id, { ...record, ...style, updatedAt: nowIso() });
  replaceScene(id, style);
  changed(['scenes', 'scene-records'], ['scenes:*']);
}

/** Sets `order` only; the list itself keeps its order. */
export async function dbReorderScenes(ids: string[]): Promise<void> {
  ensureStarted();
  ids.forEach((id, index) => {
    if (state.scenes.find((s) => s.id === id)?.order !== index) replaceScene(id, { order: index });
  });
  changed(['scenes'], ['scenes:*']);
}

/** Removes the scene with everything of it: its text, history, placement, comments and CRDT document. */
export async function dbDeleteScene(id: string): Promise<void> {
  ensureStarted();
  const projectId = projectOfScene(id);
  const removal = removeSceneRecords([id]);
  if (!removal) return;
  changed(removal.domains, removal.patterns);
  appEvents.emit('scene:deleted', { sceneId: id });
  await forgetSceneTraces(projectId, [id]);
}

/**
 * A scene without a record gets an empty one in memory, unmarked: it is only
 * written once the scene is saved (or with another change of the domain).
 */
export async function dbGetScene(id: string): Promise<SceneRecord | null> {
  ensureStarted();
  const record = state.sceneRecords.get(id);
  if (record) return copy(record);
  const scene = state.scenes.find((s) => s.id === id);
  if (!scene) return null;
  const created = emptySceneRecord(scene);
  state.sceneRecords.set(id, created);
  return copy(created);
}

export function dbGetSceneRecord(id: string): SceneRecord | undefined {
  ensureStarted();
  const record = state.sceneRecords.get(id);
  return record ? copy(record) : undefined;
}

export async function dbSaveScene(record: SceneRecord, expectedUpdatedAt?: string): Promise<void> {
  ensureStarted();
  const stored = state.sceneRecords.get(record.id);
  if (expectedUpdatedAt !== undefined && stored && stored.updatedAt !== expectedUpdatedAt) {
    throw new StaleWriteError(record.id);
  }
  const next: SceneRecord = { ...copy(record), updatedAt: nowIso() };
  state.sceneRecords.set(record.id, next);
  if (state.scenes.find((s) => s.id === record.id)?.wordCount !== next.wordCount) replaceScene(record.id, { wordCount: next.wordCount });
  changed(['scenes', 'scene-records'], ['stats:*', 'scenes:*']);
  appEvents.emit('scene:saved', { sceneId: record.id });
}

export async function dbGetScenesWithTexts(projectId: string): Promise<SceneRecord[]> {
  ensureStarted();
  const records: SceneRecord[] = [];
  for (const scene of projectSceneList(projectId)) {
    const record = state.sceneRecords.get(scene.id);
    if (record) records.push(record);
  }
  return copy(records);
}

export async function dbGetAllSceneTextsForProject(projectId: string): Promise<string[]> {
  ensureStarted();
  performance.mark?.('dbGetAllSceneTexts:start');
  const texts: string[] = [];
  for (const chapter of state.chapters) {
    if (chapter.projectId !== projectId) continue;
    for (const scene of state.scenes) {
      if (scene.chapterId !== chapter.id) continue;
      const content = state.sceneRecords.get(scene.id)?.content;
      if (content) texts.push(content);
    }
  }
  performance.mark?.('dbGetAllSceneTexts:end');
  try {
    performance.measure?.('dbGetAllSceneTexts', 'dbGetAllSceneTexts:start', 'dbGetAllSceneTexts:end');
  } catch {
    // Measures are a diagnostic; a missing mark must not fail the read.
  }
  return texts;
}

export async function dbGetSceneTextMapForProject(projectId: string): Promise<Record<string, string>> {
  ensureStarted();
  const map: Record<string, string> = {};
  for (const scene of projectSceneList(projectId)) map[scene.id] = state.sceneRecords.get(scene.id)?.content ?? '';
  return map;
}

export async function dbSearchSceneContent(projectId: string, query: string, limit = 6): Promise<SearchHit[]> {
  ensureStarted();
  const hits: SearchHit[] = [];
  const needle = query.toLowerCase();
  for (const scene of projectSceneList(projectId)) {
    if (hits.length >= limit) break;
    const content = state.sceneRecords.get(scene.id)?.content;
    if (!content) continue;
    const text = scenePlainText(content);
    if (!text.toLowerCase().includes(needle)) continue;
    hits.push({
      sceneId: scene.id,
      sceneTitle: scene.title,
      chapterId: scene.chapterId,
      chapterTitle: state.chapters.find((c) => c.id === scene.chapterId)?.title ?? '',
      snippet: searchSnippet(text, query),
    });
  }
  return hits;
}
