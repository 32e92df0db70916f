// A scene's versions as the history dialog sees them, whichever store keeps
// them: per-scene CRDT states (CRDT sync on) or the plain snapshot records.
import * as Y from 'yjs';
import { yXmlFragmentToProsemirrorJSON } from 'y-prosemirror';
import { base64ToBytes, bytesToBase64 } from '../../data/crdt';
import {
  dbDeleteSceneSnapshot,
  dbListSceneSnapshots,
  dbRenameSceneSnapshot,
  dbSaveSceneSnapshot,
} from '../../data/functions';
import { addSceneVersion, deleteSceneVersion, readSceneVersions, renameSceneVersion } from '../../data/history/sceneVersions';
import { thinVersions } from '../../data/history/thinning';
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

export async function listVersions({ crdt, projectId, sceneId }: VersionStoreScope): Promise<SceneVersion[]> {
  if (crdt) {
    return readSceneVersions(projectId, sceneId).map((v) => ({
      id: v.id,
      sceneId: v.sceneId,
      contentJson: '',
      snapshotBase64: v.snapshotBase64,
      wordCount: v.wordCount,
      label: v.label ?? null,
      createdAt: Date.parse(v.createdAt) || 0,
    }));
  }
  return (await dbListSceneSnapshots(sceneId)).map((s) => ({ ...s, label: s.label ?? null }));
}

export interface NewVersion {
  contentJson: string;
  wordCount: number;
  label?: string;
}

/** Adds a version; false when it could not be stored (the writer is told by the caller). */
export async function pushVersion(scope: VersionStoreScope, version: NewVersion): Promise<boolean> {
  const { crdt, projectId, sceneId } = scope;
  let ok: boolean;
  if (crdt) {
    const state = bytesToBase64(Y.encodeStateAsUpdate(getSceneCrdtDoc(projectId, sceneId)));
    ok = addSceneVersion({ projectId, sceneId, wordCount: version.wordCount, label: version.label, snapshotBase64: state }) !== null;
  } else {
    await dbSaveSceneSnapshot({ sceneId, contentJson: version.contentJson, wordCount: version.wordCount, ...(version.label ? { label: version.label } : {}) });
    // The same bounds as the CRDT store: thinned, counted and sized.
    const all = await dbListSceneSnapshots(sceneId);
    const kept = new Set(thinVersions(all.map((s) => ({ ...s, size: s.contentJson.length })), Date.now()).map((s) => s.id));
    for (const snapshot of all) if (!kept.has(snapshot.id)) await dbDeleteSceneSnapshot(snapshot.id);
    ok = true;
  }
  announce(sceneId);
  return ok;
}

export async function deleteVersion(scope: VersionStoreScope, id: string): Promise<void> {
  if (scope.crdt) deleteSceneVersion(scope.projectId, scope.sceneId, id);
  else await dbDeleteSceneSnapshot(id);
  announce(scope.sceneId);
}

export async function renameVersion(scope: VersionStoreScope, id: string, label: string): Promise<void> {
  if (scope.crdt) renameSceneVersion(scope.projectId, scope.sceneId, id, label);
  else await dbRenameSceneSnapshot(id, label);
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
