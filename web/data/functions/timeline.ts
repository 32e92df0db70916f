// Timeline rows and the placement of scenes on them (one placement per scene).
import { CACHE_TTL } from '../queryCache';
import { cachedRead, changed, copy, removeWhere, replaceOrAppend, state } from './context';
import { ensureStarted } from './startup';
import type { TimelineDomain, TimelinePlacement, TimelineRow } from './types';

export const TIMELINE_DEFAULT_SPAN = 3;

export async function dbGetTimeline(projectId: string): Promise<TimelineDomain> {
  ensureStarted();
  return cachedRead(`timeline:${projectId}`, CACHE_TTL.medium, () => ({
    rows: state.timeline.rows.filter((r) => r.projectId === projectId).sort((a, b) => a.order - b.order),
    placements: state.timeline.placements.filter((p) => p.projectId === projectId),
  }));
}

export async function dbUpsertTimelineRow(projectId: string, row: TimelineRow): Promise<TimelineRow> {
  ensureStarted();
  const stored = { ...copy(row), projectId };
  replaceOrAppend(state.timeline.rows, stored);
  changed(['timeline'], ['timeline:*']);
  return copy(stored);
}

export async function dbDeleteTimelineRow(id: string): Promise<void> {
  ensureStarted();
  if (removeWhere(state.timeline.rows, (r) => r.id === id) === 0) return;
  removeWhere(state.timeline.placements, (p) => p.rowId === id);
  changed(['timeline'], ['timeline:*']);
}

/**
 * Places the new one first among equal offsets and pushes every later
 * placement of the row to the end of the one before it, so nothing overlaps.
 */
export function resolveRowPlacements(placed: TimelinePlacement, others: TimelinePlacement[]): TimelinePlacement[] {
  const row = [placed, ...others].map((p) => ({ ...p })).sort((a, b) => a.offset - b.offset);
  for (let i = 1; i < row.length; i += 1) {
    const end = row[i - 1].offset + row[i - 1].span;
    if (row[i].offset < end) row[i].offset = end;
  }
  return row;
}

export interface PlacementInput {
  sceneId: string;
  rowId: string;
  offset: number;
  span?: number;
}

export interface PlacementResult {
  /** Every placement after the change: the target row resolved, the others as they were. */
  placements: TimelinePlacement[];
  /** The scene's own placement, as resolved. */
  placed: TimelinePlacement;
  /** The target row's placements after the change. */
  row: TimelinePlacement[];
}

/**
 * Puts one scene on a row: whole units, the span at least 1 (3 when none),
 * the offset at least 0; the scene leaves whatever row it was on, and the
 * target row is resolved so nothing overlaps. Pure, so a page can apply the
 * same rule to the timeline it shows.
 */
export function placeScene(current: readonly TimelinePlacement[], projectId: string, input: PlacementInput): PlacementResult {
  const span = Math.max(1, Math.round(input.span ?? TIMELINE_DEFAULT_SPAN));
  const offset = Math.max(0, Math.round(input.offset));
  const rest = current.filter((p) => p.sceneId !== input.sceneId);
  const placed: TimelinePlacement = { sceneId: input.sceneId, projectId, rowId: input.rowId, offset, span };
  const row = resolveRowPlacements(
    placed,
    rest.filter((p) => p.rowId === input.rowId),
  );
  return {
    placements: [...rest.filter((p) => p.rowId !== input.rowId), ...row],
    placed: row.find((p) => p.sceneId === input.sceneId)!,
    row,
  };
}

export async function dbSetTimelinePlacement(projectId: string, input: PlacementInput): Promise<TimelinePlacement> {
  ensureStarted();
  const result = placeScene(state.timeline.placements, projectId, input);
  state.timeline.placements = result.placements;
  changed(['timeline'], ['timeline:*']);
  return copy(result.placed);
}
