// The project's timeline as a CRDT document: a map `rows` (row id to a map of
// name, color, order) and a map `placements` (scene id to a map of rowId,
// offset, span), kept stored whether or not a page observes it.
import * as Y from 'yjs';
import { observeKeptCrdtDoc, writeKeptCrdtDoc } from '@/account/keptCrdtDoc';
import { getCrdtDoc, readCrdtLocalState } from '@/data/crdt';
import type { TimelinePlacement, TimelineRow } from '@/data/functions/types';
import { DEFAULT_ROW_COLOR } from '../model/timeline';

const DOC_TYPE = 'timeline';
const DOC_ID = 'timeline';
const timelineDoc = (projectId: string) => getCrdtDoc(projectId, DOC_TYPE, DOC_ID);

/** Runs one change of the document, stored (and queued for the cloud) whether or not a page observes it. */
function writeDoc(projectId: string, change: (rows: Y.Map<Y.Map<unknown>>, placements: Y.Map<Y.Map<unknown>>) => void): void {
  writeKeptCrdtDoc(projectId, DOC_TYPE, DOC_ID, (doc) => change(doc.getMap('rows'), doc.getMap('placements')));
}

function entryOf(map: Y.Map<Y.Map<unknown>>, id: string): Y.Map<unknown> {
  let entry = map.get(id);
  if (!(entry instanceof Y.Map)) {
    entry = new Y.Map<unknown>();
    map.set(id, entry);
  }
  return entry;
}

function writeFields(entry: Y.Map<unknown>, fields: Record<string, unknown>): void {
  for (const [key, value] of Object.entries(fields)) if (entry.get(key) !== value) entry.set(key, value);
}

const text = (value: unknown, fallback: string) => (typeof value === 'string' ? value : fallback);
const number = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

function readMap(map: Y.Map<Y.Map<unknown>>): Map<string, Y.Map<unknown>> {
  const out = new Map<string, Y.Map<unknown>>();
  map.forEach((entry, id) => {
    if (entry instanceof Y.Map) out.set(id, entry);
  });
  return out;
}

/**
 * The timeline as the document and the stored records give it together. A
 * document that has never held anything takes the records first. Rows and
 * placements are the union of both, the document's fields winning; a
 * placement without a row id, or whose row is in neither, is dropped.
 */
export function mergeTimelineFromDoc(
  projectId: string,
  rows: readonly TimelineRow[],
  placements: readonly TimelinePlacement[],
): { rows: TimelineRow[]; placements: TimelinePlacement[] } {
  const doc = timelineDoc(projectId);
  const docRows = doc.getMap<Y.Map<unknown>>('rows');
  const docPlacements = doc.getMap<Y.Map<unknown>>('placements');
  if (docRows.size === 0 && docPlacements.size === 0 && !readCrdtLocalState(projectId, DOC_TYPE, DOC_ID) && (rows.length || placements.length)) {
    writeDoc(projectId, (r, p) => {
      for (const row of rows) writeFields(entryOf(r, row.id), { name: row.name, color: row.color, order: row.order });
      for (const placement of placements) {
        writeFields(entryOf(p, placement.sceneId), { rowId: placement.rowId, offset: placement.offset, span: placement.span });
      }
    });
  }

  const fromDocRows = readMap(docRows);
  const givenRows = new Map(rows.map((row) => [row.id, row]));
  const mergedRows = [...new Set([...givenRows.keys(), ...fromDocRows.keys()])].map((id): TimelineRow => {
    const given = givenRows.get(id);
    const entry = fromDocRows.get(id);
    return {
      id,
      projectId,
      name: text(entry?.get('name'), given?.name ?? ''),
      color: text(entry?.get('color'), given?.color ?? DEFAULT_ROW_COLOR),
      order: number(entry?.get('order'), given?.order ?? 0),
    };
  });

  const rowIds = new Set(mergedRows.map((row) => row.id));
  const fromDocPlacements = readMap(docPlacements);
  const givenPlacements = new Map(placements.map((p) => [p.sceneId, p]));
  const mergedPlacements = [...new Set([...givenPlacements.keys(), ...fromDocPlacements.keys()])]
    .map((sceneId): TimelinePlacement => {
      const given = givenPlacements.get(sceneId);
      const entry = fromDocPlacements.get(sceneId);
      return {
        sceneId,
        projectId,
        rowId: text(entry?.get('rowId'), given?.rowId ?? ''),
        offset: number(entry?.get('offset'), given?.offset ?? 0),
        span: number(entry?.get('span'), given?.span ?? 1),
      };
    })
    .filter((p) => p.rowId !== '' && rowIds.has(p.rowId));
  return { rows: mergedRows, placements: mergedPlacements };
}

export function setTimelineDocRow(projectId: string, rowId: string, fields: Pick<TimelineRow, 'name' | 'color' | 'order'>): void {
  writeDoc(projectId, (rows) => writeFields(entryOf(rows, rowId), { name: fields.name, color: fields.color, order: fields.order }));
}

/** Writes the placements as given, in one change. */
export function setTimelineDocPlacements(projectId: string, placements: readonly Pick<TimelinePlacement, 'sceneId' | 'rowId' | 'offset' | 'span'>[]): void {
  if (placements.length === 0) return;
  writeDoc(projectId, (_rows, docPlacements) => {
    for (const p of placements) writeFields(entryOf(docPlacements, p.sceneId), { rowId: p.rowId, offset: p.offset, span: p.span });
  });
}

export function setTimelineDocPlacement(projectId: string, sceneId: string, fields: Pick<TimelinePlacement, 'rowId' | 'offset' | 'span'>): void {
  setTimelineDocPlacements(projectId, [{ sceneId, ...fields }]);
}

/**
 * Removes the row and every placement on it, so its scenes return to
 * Unassigned here and on every device that merges the document.
 */
export function deleteTimelineDocRow(projectId: string, rowId: string): void {
  writeDoc(projectId, (rows, placements) => {
    rows.delete(rowId);
    for (const [sceneId, entry] of readMap(placements)) if (entry.get('rowId') === rowId) placements.delete(sceneId);
  });
}

/** Observes the document; `onRemote` runs after every update from elsewhere. */
export function observeTimelineDoc(projectId: string, cloudProjectId: string | null, onRemote: () => void): () => void {
  return observeKeptCrdtDoc(projectId, cloudProjectId, DOC_TYPE, DOC_ID, onRemote);
}
