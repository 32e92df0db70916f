// A scene's versions as the history dialog sees them. New versions of either
// mode go to the scene's own stored history (a CRDT state, or the document
// JSON with CRDT sync off); versions kept earlier as snapshot records of the
// plain path are still listed, renamed and deleted where they are.
import * as Y from 'yjs';
import { yXmlFragmentToProsemirrorJSON } from 'y-prosemirror';
import { base64ToBytes, bytesToBase64 } from '../../data/crdt';
import { dbDeleteSceneSnapshot, dbListSceneSnapshots, dbRenameSceneSnapshot } from '../../data/functions';
import { addSceneVersion, deleteSceneVersion, readSceneVersions, renameSceneVersion } from '../../data/history/sceneVersions';
import { getSceneCrdtDoc, SCENE_FRAGMENT } from '../editor/core/sceneCrdt';
import type { SceneDocument } from '../editor/core/sceneDocument';

export interface SceneVersion {
  id: string;
  sceneId: string;
  /** Scene document JSON; empty for a CRDT version, whose document is `snapshotBase64`. */
  contentJson: string;
  snapshotBase64?: string;
  wordCount: number;
  label: string | null;
  createdAt: number;
}

export interface VersionStoreScope {
  crdt: boolean;
  projectId: string;
  sceneId: string;
}

const listeners = new Set<(sceneId: string) => void>();

/** Every change of a scene's versions, from any caller in this window. */
export function onVersionsChanged(listener: (sceneId: string) => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

const announce = (sceneId: string) => listeners.forEach((listener) => listener(sceneId));

export async function listVersions({ projectId, sceneId }: VersionStoreScope): Promise<SceneVersion[]> {
  const own: SceneVersion[] = readSceneVersions(projectId, sceneId).map((v) => ({
    id: v.id,
    sceneId: v.sceneId,
    contentJson: v.contentJson ?? '',
    ...(v.snapshotBase64 ? { snapshotBase64: v.snapshotBase64 } : {}),
    wordCount: v.wordCount,
    label: v.label ?? null,
    createdAt: Date.parse(v.createdAt) || 0,
  }));
  const older = (await dbListSceneSnapshots(sceneId)).map((s) => ({ ...s, label: s.label ?? null }));
  return [...own, ...older].sort((a, b) => b.createdAt - a.createdAt);
}

export interface NewVersion {
  contentJson: string;
  wordCount: number;
  label?: string;
}

/** Adds a version; false when it could not be stored (the writer is told by the caller). */
export async function pushVersion(scope: VersionStoreScope, version: NewVersion): Promise<boolean> {
  const { crdt, projectId, sceneId } = scope;
  const body = crdt
    ? { snapshotBase64: bytesToBase64(Y.encodeStateAsUpdate(getSceneCrdtDoc(projectId, sceneId))) }
    : { contentJson: version.contentJson };
  const ok = addSceneVersion({ projectId, sceneId, wordCount: version.wordCount, label: version.label, ...body }) !== null;
  announce(sceneId);
  return ok;
}

/** A version kept earlier as a snapshot record, not in the scene's own history. */
const isRecord = (scope: VersionStoreScope, id: string) => readSceneVersions(scope.projectId, scope.sceneId).every((v) => v.id !== id);

export async function deleteVersion(scope: VersionStoreScope, id: string): Promise<void> {
  if (isRecord(scope, id)) await dbDeleteSceneSnapshot(id);
  else deleteSceneVersion(scope.projectId, scope.sceneId, id);
  announce(scope.sceneId);
}

export async function renameVersion(scope: VersionStoreScope, id: string, label: string): Promise<void> {
  if (isRecord(scope, id)) await dbRenameSceneSnapshot(id, label);
  else renameSceneVersion(scope.projectId, scope.sceneId, id, label);
  announce(scope.sceneId);
}

/** The version's document: a CRDT state is decoded into a separate, throwaway document. */
export function versionDocument(version: SceneVersion): SceneDocument | null {
  try {
    if (version.snapshotBase64) {
      const doc = new Y.Doc();
      Y.applyUpdate(doc, base64ToBytes(version.snapshotBase64));
      const json = yXmlFragmentToProsemirrorJSON(doc.getXmlFragment(SCENE_FRAGMENT)) as SceneDocument;
      doc.destroy();
      return json && Array.isArray(json.content) ? json : null;
    }
    const parsed = JSON.parse(version.contentJson) as SceneDocument;
    return parsed && typeof parsed === 'object' && Array.isArray(parsed.content) ? parsed : null;
  } catch {
    return null;
  }
}
