// The window's memory filled from the stored domains, or from the tutorial
// seed on a true first run.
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
import { emptyDataState, type DataState, type DomainName } from './context';
import { aiSettingsFrom, canvasFrom, highestFingerprintId, listOr, recordsMap, timelineFrom } from './domainValues';

/** The domains a first run fills from the seed, and so writes at once. */
export const SEEDED: readonly DomainName[] = ['projects', 'chapters', 'scenes', 'codex', 'scene-records', 'sessions', 'canvas'];

export function fillFromStorage(values: Record<string, unknown>, firstRun: boolean): DataState {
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
