// The codex, canvas and timeline documents: the local side of their
// synchronisation. Records stay in the persistence domains; with CRDT
// synchronisation on, every write also goes into the project's document, and
// a page shows the merge of both. Each write here is a local update: the
// document store keeps it and, for a cloud project, queues it for the server.
//
// A document that was never written is first seeded from the local records,
// so the first entry written into it does not hide all the others. Imported
// where a page needs it (it brings the CRDT store), not through the index.
import * as Y from 'yjs';
import { getCrdtDoc, observeCrdtDoc, readCrdtLocalState, readCrdtUpdateLog } from '../data/crdt';
import type { CrdtDocType } from '../data/events';
import type { LocalCanvasEdge, LocalCanvasNode, LocalCodexEntry, TimelinePlacement, TimelineRow } from '../data/functions/types';
import { resolveCloudProjectId } from './services';

/** Runs `write` on the document with its updates kept (and queued for a cloud project). */
function writeDoc(projectId: string, docType: CrdtDocType, docId: string, write: (doc: Y.Doc) => void): void {
  const stop = observeCrdtDoc(projectId, resolveCloudProjectId(projectId), docType, docId);
  try {
    write(getCrdtDoc(projectId, docType, docId));
  } finally {
    stop();
  }
}

function neverStored(projectId: string, docType: CrdtDocType, docId: string): boolean {
  return readCrdtLocalState(projectId, docType, docId) === null && readCrdtUpdateLog(projectId, docType, docId).length === 0;
}

function childMap(parent: Y.Map<unknown>, id: string): Y.Map<unknown> {
  const existing = parent.get(id);
  if (existing instanceof Y.Map) return existing;
  const created = new Y.Map<unknown>();
  parent.set(id, created);
  return created;
}

function parseJson<T>(text: unknown, fallback: T): T {
  if (typeof text !== 'string') return fallback;
  try {
    return JSON.parse(text) as T;
  } catch {
    return fallback;
  }
}

// --- codex ------------------------------------------------------------------

const CODEX_DOC = 'codex';
const CODEX_TEXT_FIELDS = ['name', 'type', 'emoji', 'description'] as const;
const CODEX_JSON_FIELDS = ['tags', 'aliases', 'linkedScenes', 'fields'] as const;

function writeCodexFields(entries: Y.Map<unknown>, entryId: string, fields: Partial<LocalCodexEntry>, doc: Y.Doc): void {
  for (const name of CODEX_TEXT_FIELDS) {
    if (fields[name] === undefined) continue;
    doc.transact(() => childMap(entries, entryId).set(name, String(fields[name])));
  }
  for (const name of CODEX_JSON_FIELDS) {
    if (fields[name] === undefined) continue;
    doc.transact(() => childMap(entries, entryId).set(name, JSON.stringify(fields[name])));
  }
}

export function setCodexDocEntry(projectId: string, entryId: string, fields: Partial<LocalCodexEntry>): void {
  writeDoc(projectId, 'codex', CODEX_DOC, (doc) => writeCodexFields(doc.getMap('entries'), entryId, fields, doc));
}

export function deleteCodexDocEntry(projectId: string, entryId: string): void {
  writeDoc(projectId, 'codex', CODEX_DOC, (doc) => doc.getMap('entries').delete(entryId));
}

export function mergeCodexFromDoc(projectId: string, local: LocalCodexEntry[]): LocalCodexEntry[] {
  const entries = getCrdtDoc(projectId, 'codex', CODEX_DOC).getMap('entries');
  if (entries.size === 0 && neverStored(projectId, 'codex', CODEX_DOC) && local.length) {
    writeDoc(projectId, 'codex', CODEX_DOC, (doc) => {
      for (const entry of local) writeCodexFields(doc.getMap('entries'), entry.id, entry, doc);
    });
  }
  if (entries.size === 0) return local;
  const byId = new Map(local.map((e) => [e.id, e]));
  const merged: LocalCodexEntry[] = [];
  entries.forEach((value, id) => {
    if (!(value instanceof Y.Map)) return;
    const base: LocalCodexEntry = byId.get(id) ?? { id, projectId, type: 'character', name: '', emoji: '✨', description: '', tags: [], aliases: [], fields: {}, linkedScenes: [] };
    const entry: LocalCodexEntry = { ...base, id, projectId };
    for (const name of CODEX_TEXT_FIELDS) if (typeof value.get(name) === 'string') entry[name] = value.get(name) as string;
    for (const name of CODEX_JSON_FIELDS) if (value.has(name)) (entry as unknown as Record<string, unknown>)[name] = parseJson(value.get(name), base[name]);
    merged.push(entry);
  });
  return merged;
}

// --- canvas -----------------------------------------------------------------

export interface CanvasDocNodeFields {
  type?: string;
  position?: { x: number; y: number };
  data?: Record<string, unknown>;
}

function writeNodeFields(nodes: Y.Map<unknown>, nodeId: string, fields: CanvasDocNodeFields, doc: Y.Doc): void {
  if (fields.type !== undefined) doc.transact(() => childMap(nodes, nodeId).set('type', fields.type));
  if (fields.position !== undefined) doc.transact(() => childMap(nodes, nodeId).set('position', JSON.stringify(fields.position)));
  if (fields.data !== undefined) doc.transact(() => childMap(nodes, nodeId).set('data', JSON.stringify(fields.data)));
}

export function setCanvasDocNode(projectId: string, canvasId: string, nodeId: string, fields: CanvasDocNodeFields): void {
  writeDoc(projectId, 'canvas', canvasId, (doc) => writeNodeFields(doc.getMap('nodes'), nodeId, fields, doc));
}

export function mergeCanvasNodesFromDoc(projectId: string, canvasId: string, localNodes: LocalCanvasNode[], localEdges: LocalCanvasEdge[]): LocalCanvasNode[] {
  const nodes = getCrdtDoc(projectId, 'canvas', canvasId).getMap('nodes');
  if (nodes.size === 0 && neverStored(projectId, 'canvas', canvasId) && (localNodes.length || localEdges.length)) {
    writeDoc(projectId, 'canvas', canvasId, (doc) =>
      doc.transact(() => {
        for (const node of localNodes) {
          const map = childMap(doc.getMap('nodes'), node.id);
          map.set('type', node.type);
          map.set('position', JSON.stringify(node.position));
          map.set('data', JSON.stringify(node.data));
        }
        for (const edge of localEdges) {
          const map = childMap(doc.getMap('edges'), edge.id);
          map.set('source', edge.source);
          map.set('target', edge.target);
          map.set('label', edge.label ?? '');
        }
      }),
    );
  }
  if (nodes.size === 0) return localNodes;
  const byId = new Map(localNodes.map((n) => [n.id, n]));
  const merged: LocalCanvasNode[] = [];
  nodes.forEach((value, id) => {
    if (!(value instanceof Y.Map)) return;
    const base = byId.get(id) ?? { id, projectId, canvasId, type: 'idea', position: { x: 0, y: 0 }, data: { label: '', description: '' } };
    const type = typeof value.get('type') === 'string' ? (value.get('type') as string) : base.type;
    const position = parseJson(value.get('position'), base.position);
    const data = parseJson<Record<string, unknown>>(value.get('data'), {});
    merged.push({ ...base, id, projectId, type, position, data: { ...base.data, ...data } });
  });
  return merged;
}

// --- timeline ---------------------------------------------------------------

const TIMELINE_DOC = 'timeline';

export interface TimelineDocRowFields {
  name: string;
  color: string;
  order: number;
  /** What the writer was shown of a beat the row was made from. */
  notes?: string;
}

function writeRow(rows: Y.Map<unknown>, rowId: string, fields: TimelineDocRowFields): void {
  const map = childMap(rows, rowId);
  map.set('name', fields.name);
  map.set('color', fields.color);
  map.set('order', fields.order);
  if (fields.notes !== undefined) map.set('notes', fields.notes);
}

export function setTimelineDocRow(projectId: string, rowId: string, fields: TimelineDocRowFields): void {
  writeDoc(projectId, 'timeline', TIMELINE_DOC, (doc) => doc.transact(() => writeRow(doc.getMap('rows'), rowId, fields)));
}

export function setTimelineDocPlacement(projectId: string, sceneId: string, fields: { rowId: string; offset: number; span: number }): void {
  writeDoc(projectId, 'timeline', TIMELINE_DOC, (doc) =>
    doc.transact(() => {
      const map = childMap(doc.getMap('placements'), sceneId);
      map.set('rowId', fields.rowId);
      map.set('offset', fields.offset);
      map.set('span', fields.span);
    }),
  );
}

export function deleteTimelineDocRow(projectId: string, rowId: string): void {
  writeDoc(projectId, 'timeline', TIMELINE_DOC, (doc) => doc.getMap('rows').delete(rowId));
}

type RowWithNotes = TimelineRow & { notes?: string };

export function mergeTimelineFromDoc(projectId: string, rows: RowWithNotes[], placements: TimelinePlacement[]): { rows: RowWithNotes[]; placements: TimelinePlacement[] } {
  const doc = getCrdtDoc(projectId, 'timeline', TIMELINE_DOC);
  const docRows = doc.getMap('rows');
  const docPlacements = doc.getMap('placements');
  if (docRows.size === 0 && docPlacements.size === 0 && neverStored(projectId, 'timeline', TIMELINE_DOC) && (rows.length || placements.length)) {
    writeDoc(projectId, 'timeline', TIMELINE_DOC, (written) =>
      written.transact(() => {
        for (const row of rows) writeRow(written.getMap('rows'), row.id, row);
        for (const p of placements) {
          const map = childMap(written.getMap('placements'), p.sceneId);
          map.set('rowId', p.rowId);
          map.set('offset', p.offset);
          map.set('span', p.span);
        }
      }),
    );
  }
  const field = <T>(map: unknown, name: string, fallback: T): T => (map instanceof Y.Map && map.get(name) !== undefined ? (map.get(name) as T) : fallback);
  const rowIds = new Set([...rows.map((r) => r.id), ...docRows.keys()]);
  const givenRows = new Map(rows.map((r) => [r.id, r]));
  const mergedRows = [...rowIds].map((id) => {
    const given = givenRows.get(id);
    const inDoc = docRows.get(id);
    const row: RowWithNotes = {
      ...(given ?? {}),
      id,
      projectId,
      name: field(inDoc, 'name', given?.name ?? ''),
      color: field(inDoc, 'color', given?.color ?? '#6366f1'),
      order: field(inDoc, 'order', given?.order ?? 0),
    };
    const notes = field<string | undefined>(inDoc, 'notes', given?.notes);
    if (notes !== undefined) row.notes = notes;
    return row;
  });
  const sceneIds = new Set([...placements.map((p) => p.sceneId), ...docPlacements.keys()]);
  const givenPlacements = new Map(placements.map((p) => [p.sceneId, p]));
  const mergedPlacements = [...sceneIds]
    .map((sceneId) => {
      const given = givenPlacements.get(sceneId);
      const inDoc = docPlacements.get(sceneId);
      return {
        sceneId,
        projectId,
        rowId: field(inDoc, 'rowId', given?.rowId ?? ''),
        offset: field(inDoc, 'offset', given?.offset ?? 0),
        span: field(inDoc, 'span', given?.span ?? 1),
      };
    })
    .filter((p) => p.rowId);
  return { rows: mergedRows, placements: mergedPlacements };
}
