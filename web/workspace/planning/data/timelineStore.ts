// Every change the timeline view makes, written to the stored records and,
// while CRDT synchronisation is on, to the project's timeline document, so the
// two never tell different stories.
import { isCrdtSyncEnabled } from '@/data/crdt';
import {
  dbDeleteTimelineRow,
  dbGetTimeline,
  dbSetTimelinePlacement,
  dbUpsertTimelineRow,
  placeScene,
  type PlacementInput,
} from '@/data/functions/timeline';
import type { TimelineDomain, TimelineRow } from '@/data/functions/types';
import { newRow, tidyTimeline } from '../model/timeline';
import { deleteTimelineDocRow, mergeTimelineFromDoc, setTimelineDocPlacements, setTimelineDocRow } from './timelineDoc';

/** The timeline the view shows: rows by order, no placement on a missing row. */
export async function loadTimeline(projectId: string): Promise<TimelineDomain> {
  const stored = await dbGetTimeline(projectId);
  const merged = isCrdtSyncEnabled() ? mergeTimelineFromDoc(projectId, stored.rows, stored.placements) : stored;
  return tidyTimeline(merged.rows, merged.placements);
}

export async function addTimelineRow(projectId: string, shown: readonly TimelineRow[], name: (n: number) => string): Promise<TimelineRow> {
  const row = newRow(projectId, shown, name);
  const stored = await dbUpsertTimelineRow(projectId, row);
  if (isCrdtSyncEnabled()) setTimelineDocRow(projectId, stored.id, stored);
  return stored;
}

export async function renameTimelineRow(projectId: string, row: TimelineRow, name: string): Promise<void> {
  const stored = await dbUpsertTimelineRow(projectId, { ...row, name });
  if (isCrdtSyncEnabled()) setTimelineDocRow(projectId, stored.id, stored);
}

export async function deleteTimelineRow(projectId: string, rowId: string): Promise<void> {
  await dbDeleteTimelineRow(rowId);
  if (isCrdtSyncEnabled()) deleteTimelineDocRow(projectId, rowId);
}

/**
 * Stores one placement. The document gets the row as the view will show it
 * after the change, cards pushed right included: written as requested, a
 * drop onto a taken place would come back from the document overlapping.
 */
export async function storePlacement(projectId: string, shown: TimelineDomain, input: PlacementInput): Promise<void> {
  await dbSetTimelinePlacement(projectId, input);
  if (!isCrdtSyncEnabled()) return;
  const before = new Map(shown.placements.map((p) => [p.sceneId, p]));
  const { row } = placeScene(shown.placements, projectId, input);
  const changedCards = row.filter((p) => {
    const old = before.get(p.sceneId);
    return !old || old.rowId !== p.rowId || old.offset !== p.offset || old.span !== p.span;
  });
  setTimelineDocPlacements(projectId, changedCards);
}
