// Stored domain values as memory holds them: a value of the wrong shape (a
// hand-edited store, an older layout) becomes the empty value of its domain.
import { defaultAiSettings } from './context';
import type { AiSettings, CanvasDomain, FingerprintSnapshot, SceneRecord, TimelineDomain } from './types';

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

export const listOr = <T>(value: unknown, fallback: () => T[]): T[] => (Array.isArray(value) ? (value as T[]) : fallback());

export function highestFingerprintId(snapshots: FingerprintSnapshot[]): number {
  return snapshots.reduce((max, snap) => (Number.isInteger(snap.id) && snap.id > max ? snap.id : max), 0);
}

export function recordsMap(records: SceneRecord[]): Map<string, SceneRecord> {
  const map = new Map<string, SceneRecord>();
  for (const record of records) if (record && typeof record.id === 'string') map.set(record.id, record);
  return map;
}

export function canvasFrom(value: unknown): CanvasDomain {
  const v = isObject(value) ? value : {};
  return {
    nodes: listOr(v.nodes, () => []),
    edges: listOr(v.edges, () => []),
    canvases: listOr(v.canvases, () => []),
  };
}

export function timelineFrom(value: unknown): TimelineDomain {
  const v = isObject(value) ? value : {};
  return { rows: listOr(v.rows, () => []), placements: listOr(v.placements, () => []) };
}

export function aiSettingsFrom(value: unknown): AiSettings {
  return isObject(value) ? (value as unknown as AiSettings) : defaultAiSettings();
}
