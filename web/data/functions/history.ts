// Style fingerprints of a project and snapshots of a scene's text.
import { makeId } from '../ids';
import { changed, copy, removeWhere, state } from './context';
import { ensureStarted } from './startup';
import type { FingerprintSnapshot, LocalSceneSnapshot } from './types';

export const FINGERPRINTS_KEPT = 20;
export const SCENE_SNAPSHOTS_KEPT = 50;

const newestCaptured = (a: FingerprintSnapshot, b: FingerprintSnapshot) => b.capturedAt.localeCompare(a.capturedAt);
const newestCreated = (a: LocalSceneSnapshot, b: LocalSceneSnapshot) => b.createdAt - a.createdAt;

export async function dbSaveFingerprintSnapshot(fields: Omit<FingerprintSnapshot, 'id'>): Promise<FingerprintSnapshot> {
  ensureStarted();
  const snapshot: FingerprintSnapshot = { ...copy(fields), id: state.nextFingerprintId };
  state.nextFingerprintId += 1;
  state.fingerprints.push(snapshot);
  changed(['fingerprints']);
  return copy(snapshot);
}

export async function dbGetFingerprintSnapshots(projectId: string): Promise<FingerprintSnapshot[]> {
  ensureStarted();
  return copy(state.fingerprints.filter((s) => s.projectId === projectId).sort(newestCaptured));
}

export async function dbDeleteFingerprintSnapshot(id: number): Promise<void> {
  ensureStarted();
  if (removeWhere(state.fingerprints, (s) => s.id === id) === 0) return;
  changed(['fingerprints']);
}

export async function dbPruneFingerprintSnapshots(projectId: string): Promise<void> {
  ensureStarted();
  const keep = new Set(
    state.fingerprints
      .filter((s) => s.projectId === projectId)
      .sort(newestCaptured)
      .slice(0, FINGERPRINTS_KEPT),
  );
  const removed = removeWhere(state.fingerprints, (s) => s.projectId === projectId && !keep.has(s));
  if (removed > 0) changed(['fingerprints']);
}

export async function dbGetLatestSnapshotPerProject(projectIds: string[]): Promise<Record<string, FingerprintSnapshot | null>> {
  ensureStarted();
  const latest: Record<string, FingerprintSnapshot | null> = {};
  for (const projectId of projectIds) {
    const [newest] = state.fingerprints.filter((s) => s.projectId === projectId).sort(newestCaptured);
    latest[projectId] = newest ? copy(newest) : null;
  }
  return latest;
}

export async function dbSaveSceneSnapshot(
  fields: Omit<LocalSceneSnapshot, 'id' | 'createdAt'>,
): Promise<LocalSceneSnapshot> {
  ensureStarted();
  const snapshot: LocalSceneSnapshot = { ...copy(fields), id: makeId('snap'), createdAt: Date.now() };
  state.snapshots.unshift(snapshot);
  changed(['scene-snapshots']);
  return copy(snapshot);
}

export async function dbListSceneSnapshots(sceneId: string): Promise<LocalSceneSnapshot[]> {
  ensureStarted();
  return copy(state.snapshots.filter((s) => s.sceneId === sceneId).sort(newestCreated));
}

export async function dbDeleteSceneSnapshot(id: string): Promise<void> {
  ensureStarted();
  if (removeWhere(state.snapshots, (s) => s.id === id) === 0) return;
  changed(['scene-snapshots']);
}

export async function dbPruneSceneSnapshots(sceneId: string, keep = SCENE_SNAPSHOTS_KEPT): Promise<void> {
  ensureStarted();
  const kept = new Set(
    state.snapshots
      .filter((s) => s.sceneId === sceneId)
      .sort(newestCreated)
      .slice(0, Math.max(0, keep)),
  );
  const removed = removeWhere(state.snapshots, (s) => s.sceneId === sceneId && !kept.has(s));
  if (removed > 0) changed(['scene-snapshots']);
}

export async function dbRenameSceneSnapshot(id: string, label: string): Promise<void> {
  ensureStarted();
  const snapshot = state.snapshots.find((s) => s.id === id);
  if (!snapshot) return;
  const trimmed = label.trim();
  if (trimmed === '') delete snapshot.label;
  else snapshot.label = trimmed;
  changed(['scene-snapshots']);
}
