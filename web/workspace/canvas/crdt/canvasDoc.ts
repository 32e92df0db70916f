// Each canvas as a CRDT document (type "canvas", id the canvas id): a map of
// nodes and a map of edges, each entry a map of its fields. Positions and node
// data travel as JSON text, so one field changes as one value.
//
// A document is seeded once from the stored records; from then on it is the
// authority on which nodes and edges exist, so a node deleted here stays
// deleted after a reload, on this device and on the others.
import * as Y from 'yjs';
import { resolveCloudProjectId } from '../../../account';
import { crdtDocKey, forgetCrdtDoc, getCrdtDoc, observeCrdtDoc, readCrdtLocalState, readCrdtUpdateLog, removeCrdtLocalState } from '../../../data/crdt';
import type { CanvasNodeData, LocalCanvasEdge, LocalCanvasNode } from '../../../data/functions';

const DOC_TYPE = 'canvas';
const NODES = 'nodes';
const EDGES = 'edges';
const META = 'meta';
const SEEDED = 'seeded';
const EDGE_FIELDS = ['source', 'target', 'label', 'style', 'color', 'arrow', 'sourceHandle', 'targetHandle'] as const;

export interface CanvasDocNodeFields {
  type?: string;
  position?: { x: number; y: number };
  data?: Partial<CanvasNodeData> & Record<string, unknown>;
}

type EdgeFields = Pick<LocalCanvasEdge, (typeof EDGE_FIELDS)[number]>;

// Documents this module observes for the board. A write to a document nobody
// observes observes it for the moment of the write, so the store keeps the
// update (and queues it for a cloud project) either way.
const observed = new Map<string, number>();

function docOf(projectId: string, canvasId: string): Y.Doc {
  return getCrdtDoc(projectId, DOC_TYPE, canvasId);
}

function write(projectId: string, canvasId: string, change: (doc: Y.Doc) => void): void {
  const key = crdtDocKey(projectId, DOC_TYPE, canvasId);
  const doc = docOf(projectId, canvasId);
  if ((observed.get(key) ?? 0) > 0) {
    doc.transact(() => change(doc));
    return;
  }
  const stop = observeCrdtDoc(projectId, resolveCloudProjectId(projectId), DOC_TYPE, canvasId);
  try {
    doc.transact(() => change(doc));
  } finally {
    stop();
  }
}

function hasStoredState(projectId: string, canvasId: string): boolean {
  return readCrdtLocalState(projectId, DOC_TYPE, canvasId) !== null || readCrdtUpdateLog(projectId, DOC_TYPE, canvasId).length > 0;
}

function isAuthoritative(doc: Y.Doc): boolean {
  return doc.getMap(META).get(SEEDED) === true || doc.getMap(NODES).size > 0 || doc.getMap(EDGES).size > 0;
}

function entryMap(parent: Y.Map<unknown>, id: string): Y.Map<unknown> {
  const existing = parent.get(id);
  if (existing instanceof Y.Map) return existing;
  const created = new Y.Map<unknown>();
  parent.set(id, created);
  return created;
}

function writeNodeFields(nodes: Y.Map<unknown>, id: string, fields: CanvasDocNodeFields): void {
  const map = entryMap(nodes, id);
  if (fields.type !== undefined) map.set('type', fields.type);
  if (fields.position !== undefined) map.set('position', JSON.stringify({ x: fields.position.x, y: fields.position.y }));
  if (fields.data !== undefined) map.set('data', JSON.stringify(fields.data));
}

function writeEdgeFields(edges: Y.Map<unknown>, edge: EdgeFields & { id: string }): void {
  const map = entryMap(edges, edge.id);
  for (const field of EDGE_FIELDS) {
    const value = field === 'label' ? (edge.label ?? '') : edge[field];
    if (value === undefined) map.delete(field);
    else map.set(field, value);
  }
}

function seed(doc: Y.Doc, nodes: readonly LocalCanvasNode[], edges: readonly LocalCanvasEdge[]): void {
  const nodeMap = doc.getMap<unknown>(NODES);
  const edgeMap = doc.getMap<unknown>(EDGES);
  for (const node of nodes) writeNodeFields(nodeMap, node.id, { type: node.type, position: node.position, data: node.data });
  for (const edge of edges) writeEdgeFields(edgeMap, edge);
  doc.getMap(META).set(SEEDED, true);
}

/** Writes the records into a document that has never held anything, in one update. */
export function ensureCanvasDocSeeded(
  projectId: string,
  canvasId: string,
  localNodes: readonly LocalCanvasNode[],
  localEdges: readonly LocalCanvasEdge[],
): void {
  const doc = docOf(projectId, canvasId);
  if (isAuthoritative(doc) || hasStoredState(projectId, canvasId)) return;
  write(projectId, canvasId, (d) => seed(d, localNodes, localEdges));
}

function parseJson(text: unknown): unknown {
  if (typeof text !== 'string') return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

function readPosition(value: unknown): { x: number; y: number } {
  const parsed = parseJson(value) as { x?: unknown; y?: unknown } | undefined;
  const x = parsed && typeof parsed === 'object' ? parsed.x : undefined;
  const y = parsed && typeof parsed === 'object' ? parsed.y : undefined;
  return typeof x === 'number' && Number.isFinite(x) && typeof y === 'number' && Number.isFinite(y) ? { x, y } : { x: 0, y: 0 };
}

function readData(value: unknown): Record<string, unknown> {
  const parsed = parseJson(value);
  return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : { label: '', description: '' };
}

/**
 * The canvas's nodes as the document holds them, each laid over the stored
 * node of its id. A document that holds nothing yet is seeded from the
 * records first; one that was never seeded and holds nothing leaves the
 * records as they are.
 */
export function mergeCanvasNodesFromDoc(
  projectId: string,
  canvasId: string,
  localNodes: readonly LocalCanvasNode[],
  localEdges: readonly LocalCanvasEdge[],
): LocalCanvasNode[] {
  ensureCanvasDocSeeded(projectId, canvasId, localNodes, localEdges);
  const doc = docOf(projectId, canvasId);
  if (!isAuthoritative(doc)) return [...localNodes];
  const local = new Map(localNodes.map((node) => [node.id, node]));
  const merged: LocalCanvasNode[] = [];
  doc.getMap<unknown>(NODES).forEach((entry, id) => {
    if (!(entry instanceof Y.Map)) return;
    const base = local.get(id) ?? { id, projectId, canvasId, type: 'idea', position: { x: 0, y: 0 }, data: { label: '', description: '' } };
    const type = entry.get('type');
    merged.push({
      ...base,
      id,
      projectId,
      canvasId: base.canvasId ?? canvasId,
      type: typeof type === 'string' && type !== '' ? type : 'idea',
      position: readPosition(entry.get('position')),
      data: { ...base.data, ...readData(entry.get('data')) } as CanvasNodeData,
    });
  });
  return merged;
}

/** The canvas's edges as the document holds them, after the same rule as the nodes. */
export function mergeCanvasEdgesFromDoc(projectId: string, canvasId: string, localEdges: readonly LocalCanvasEdge[]): LocalCanvasEdge[] {
  const doc = docOf(projectId, canvasId);
  if (!isAuthoritative(doc)) return [...localEdges];
  const local = new Map(localEdges.map((edge) => [edge.id, edge]));
  const merged: LocalCanvasEdge[] = [];
  doc.getMap<unknown>(EDGES).forEach((entry, id) => {
    if (!(entry instanceof Y.Map)) return;
    const source = entry.get('source');
    const target = entry.get('target');
    if (typeof source !== 'string' || typeof target !== 'string') return;
    const base = local.get(id);
    const label = entry.get('label');
    const style = entry.get('style');
    const color = entry.get('color');
    const arrow = entry.get('arrow');
    const handles = Object.fromEntries(
      (['sourceHandle', 'targetHandle'] as const).flatMap((field) => (typeof entry.get(field) === 'string' ? [[field, entry.get(field) as string]] : [])),
    );
    merged.push({
      ...(base ?? {}),
      id,
      projectId,
      canvasId: base?.canvasId ?? canvasId,
      source,
      target,
      label: typeof label === 'string' ? label : '',
      ...(typeof style === 'string' ? { style: style as LocalCanvasEdge['style'] } : {}),
      ...(typeof color === 'string' ? { color } : {}),
      ...(typeof arrow === 'boolean' ? { arrow } : {}),
      ...handles,
    });
  });
  return merged;
}

export function setCanvasDocNode(projectId: string, canvasId: string, nodeId: string, fields: CanvasDocNodeFields): void {
  write(projectId, canvasId, (doc) => writeNodeFields(doc.getMap(NODES), nodeId, fields));
}

/** Many nodes in one update (a layout moves every node at once). */
export function setCanvasDocNodes(projectId: string, canvasId: string, changes: readonly ({ id: string } & CanvasDocNodeFields)[]): void {
  if (changes.length === 0) return;
  write(projectId, canvasId, (doc) => {
    const nodes = doc.getMap<unknown>(NODES);
    for (const { id, ...fields } of changes) writeNodeFields(nodes, id, fields);
  });
}

function removeNodes(doc: Y.Doc, ids: ReadonlySet<string>): void {
  const nodes = doc.getMap<unknown>(NODES);
  const edges = doc.getMap<unknown>(EDGES);
  for (const id of ids) nodes.delete(id);
  for (const [edgeId, entry] of [...edges.entries()]) {
    if (entry instanceof Y.Map && (ids.has(entry.get('source') as string) || ids.has(entry.get('target') as string))) edges.delete(edgeId);
  }
  doc.getMap(META).set(SEEDED, true);
}

/** Removes the node and every edge that touches it, as the records lose them. */
export function deleteCanvasDocNode(projectId: string, canvasId: string, nodeId: string): void {
  write(projectId, canvasId, (doc) => removeNodes(doc, new Set([nodeId])));
}

export function setCanvasDocEdge(projectId: string, canvasId: string, edge: EdgeFields & { id: string }): void {
  write(projectId, canvasId, (doc) => writeEdgeFields(doc.getMap(EDGES), edge));
}

export function deleteCanvasDocEdge(projectId: string, canvasId: string, edgeId: string): void {
  write(projectId, canvasId, (doc) => {
    doc.getMap(EDGES).delete(edgeId);
    doc.getMap(META).set(SEEDED, true);
  });
}

/**
 * Nodes moved to another canvas leave the first document with their edges and
 * join the second. `target` is the second canvas's records after the move: a
 * second document never seeded is seeded from them, moved nodes included.
 */
export function moveCanvasDocNodes(
  projectId: string,
  fromCanvasId: string,
  toCanvasId: string,
  moved: readonly LocalCanvasNode[],
  movedEdges: readonly LocalCanvasEdge[],
  target: { nodes: readonly LocalCanvasNode[]; edges: readonly LocalCanvasEdge[] },
): void {
  write(projectId, fromCanvasId, (doc) => removeNodes(doc, new Set(moved.map((node) => node.id))));
  const targetDoc = docOf(projectId, toCanvasId);
  if (!isAuthoritative(targetDoc) && !hasStoredState(projectId, toCanvasId)) {
    ensureCanvasDocSeeded(projectId, toCanvasId, target.nodes, target.edges);
    return;
  }
  write(projectId, toCanvasId, (doc) => {
    const nodes = doc.getMap<unknown>(NODES);
    const edges = doc.getMap<unknown>(EDGES);
    for (const node of moved) writeNodeFields(nodes, node.id, { type: node.type, position: node.position, data: node.data });
    for (const edge of movedEdges) writeEdgeFields(edges, edge);
  });
}

export interface CanvasDocChanges {
  nodes?: readonly ({ id: string } & CanvasDocNodeFields)[];
  edges?: readonly (EdgeFields & { id: string })[];
  deletedEdgeIds?: readonly string[];
}

/** Several changes as one update (a layout moves nodes, adds reroute nodes and rewires edges at once). */
export function changeCanvasDoc(projectId: string, canvasId: string, changes: CanvasDocChanges): void {
  write(projectId, canvasId, (doc) => {
    const nodes = doc.getMap<unknown>(NODES);
    const edges = doc.getMap<unknown>(EDGES);
    for (const { id, ...fields } of changes.nodes ?? []) writeNodeFields(nodes, id, fields);
    for (const id of changes.deletedEdgeIds ?? []) edges.delete(id);
    for (const edge of changes.edges ?? []) writeEdgeFields(edges, edge);
    doc.getMap(META).set(SEEDED, true);
  });
}

/** A deleted canvas takes its document with it. */
export function dropCanvasDoc(projectId: string, canvasId: string): void {
  forgetCrdtDoc(projectId, DOC_TYPE, canvasId);
  removeCrdtLocalState(projectId, DOC_TYPE, canvasId);
}

/** Observes the document for the board; `onRemote` runs after each update that came from elsewhere. */
export function observeCanvasDoc(projectId: string, cloudProjectId: string | null | undefined, canvasId: string, onRemote: () => void): () => void {
  const key = crdtDocKey(projectId, DOC_TYPE, canvasId);
  const stopStore = observeCrdtDoc(projectId, cloudProjectId, DOC_TYPE, canvasId, onRemote);
  observed.set(key, (observed.get(key) ?? 0) + 1);
  let stopped = false;
  return () => {
    if (stopped) return;
    stopped = true;
    stopStore();
    const left = (observed.get(key) ?? 1) - 1;
    if (left > 0) observed.set(key, left);
    else observed.delete(key);
  };
}
