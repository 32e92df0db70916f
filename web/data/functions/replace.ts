// Replacing one project's records by a bundle from outside (a cloud backup, a
// shared project). The bundle is checked whole before anything changes, its
// records are written into the target project only, and a failed write puts
// the previous records back: the caller hears of failure, never half a project.
// The checking and the CRDT store are loaded when a bundle arrives.
import logger from '../../platform/logger';
import { removeCrdtLocalState } from '../crdt/localState';
import { isCrdtSyncEnabled } from '../crdt/switch';
import { appEvents } from '../events';
import { queryCache } from '../queryCache';
import { changed, dataEngine, state, type DomainName } from './context';
import { loadCrdtStore, type CrdtStore } from './crdtStore';
import type { ProjectBundle, Replaced } from './projectBundle';
import { ensureStarted } from './startup';
import type { SceneRecord } from './types';

export type { ProjectBundle } from './projectBundle';
export type ReplaceResult = { ok: true } | { ok: false; error: string };

const REPLACED: readonly DomainName[] = [
  'projects',
  'acts',
  'chapters',
  'scenes',
  'scene-records',
  'codex',
  'codex-custom-types',
  'canvas',
  'sessions',
  'fingerprints',
];

type SceneDocSeeder = (projectId: string, sceneId: string, content: string) => void;
let seedSceneDoc: SceneDocSeeder | null = null;

/**
 * The editor registers how a scene document is rebuilt from stored text.
 * Without it, dropped scene documents are rebuilt from the records when the
 * scene next opens.
 */
export function setSceneDocSeeder(seeder: SceneDocSeeder | null): void {
  seedSceneDoc = seeder;
}

function currentValues(): Replaced {
  const { projects, acts, chapters, scenes, sceneRecords, codex, customTypes, canvas, sessions, fingerprints, nextFingerprintId } = state;
  return { projects, acts, chapters, scenes, sceneRecords, codex, customTypes, canvas, sessions, fingerprints, nextFingerprintId };
}

/** The project's CRDT documents would otherwise show the content from before. */
function resetProjectDocs(store: CrdtStore, projectId: string, sceneTexts: SceneRecord[], canvasIds: string[]): void {
  if (sceneTexts.length > 0) {
    if (isCrdtSyncEnabled()) {
      store.dropSceneCrdtDocs(projectId, sceneTexts.map((t) => t.id));
      for (const text of sceneTexts) {
        if (!text.content || !seedSceneDoc) continue;
        try {
          seedSceneDoc(projectId, text.id, text.content);
        } catch (error) {
          logger.warn(`scene document ${text.id} could not be seeded; it is rebuilt when opened`, 'data', { error });
        }
      }
    }
    for (const text of sceneTexts) appEvents.emit('crdt:remote-applied', { projectId, docType: 'scene', docId: text.id });
  }
  const docs: ['codex' | 'timeline' | 'canvas', string][] = [
    ['codex', 'codex'],
    ['timeline', 'timeline'],
    ...canvasIds.map((id) => ['canvas', id] as ['canvas', string]),
  ];
  for (const [docType, docId] of docs) {
    store.forgetCrdtDoc(projectId, docType, docId);
    removeCrdtLocalState(projectId, docType, docId);
  }
}

async function loadReplacementTools() {
  const [bundles, store] = await Promise.all([import('./projectBundle'), loadCrdtStore()]);
  return { bundles, store };
}

export async function dbReplaceProjectData(projectId: string, bundle: ProjectBundle): Promise<ReplaceResult> {
  ensureStarted();
  if (typeof projectId !== 'string' || projectId.trim() === '') return { ok: false, error: 'project id is empty' };
  let tools: Awaited<ReturnType<typeof loadReplacementTools>>;
  try {
    tools = await loadReplacementTools();
  } catch (error) {
    logger.error('project data not replaced: the bundle check could not be loaded', 'data', { error });
    return { ok: false, error: `bundle check could not be loaded: ${error instanceof Error ? error.message : String(error)}` };
  }
  const { bundles, store } = tools;
  const checked = bundles.checkProjectBundle(bundle);
  if (!checked.ok) return checked;
  // From here to the assignment nothing awaits: the plan is made against the memory it replaces.
  const planned = bundles.planReplacement(projectId, checked.bundle);
  if (typeof planned === 'string') {
    logger.warn(`project data not replaced: ${planned}`, 'data');
    return { ok: false, error: planned };
  }
  const canvasIds = [
    ...new Set([...state.canvas.canvases, ...planned.next.canvas.canvases].filter((c) => c.projectId === projectId).map((c) => c.id)),
  ];

  const previous = currentValues();
  Object.assign(state, planned.next);
  changed(REPLACED);
  queryCache.clear();
  const result = await dataEngine().persistenceFlushSync();
  if (!result.ok) {
    Object.assign(state, previous);
    changed(REPLACED);
    queryCache.clear();
    await dataEngine().persistenceFlushSync();
    logger.error('project data could not be written; the previous records are kept', 'data', { error: result.error });
    return { ok: false, error: result.error ?? 'write failed' };
  }
  resetProjectDocs(store, projectId, planned.sceneTexts, canvasIds);
  return { ok: true };
}
