// Older stored layouts brought up to date at start; each says whether it
// changed anything, so only then is its domain written again.
import logger from '../../platform/logger';
import { makeId } from '../ids';
import { nowIso, type DataState } from './context';
import type { CanvasDomain, LocalCanvas } from './types';
import { storageKeys } from '../storageKeys';

const CONTEXT = 'data';
export const LEGACY_CUSTOM_TYPES_PREFIX = 'quillstead:codex-custom-types:';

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
  const keys = storageKeys(storage).filter((key) => key.startsWith(LEGACY_CUSTOM_TYPES_PREFIX));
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
