// Canvases of a project with their nodes and edges.
import { makeId } from '../ids';
import { CACHE_TTL } from '../queryCache';
import { cachedRead, changed, copy, nowIso, removeWhere, replaceOrAppend, state } from './context';
import { ensureStarted } from './startup';
import type { LocalCanvas, LocalCanvasEdge, LocalCanvasNode } from './types';

const CANVAS_PATTERNS = ['canvas:*'];

export async function dbGetCanvases(projectId: string): Promise<LocalCanvas[]> {
  ensureStarted();
  return copy(state.canvas.canvases.filter((c) => c.projectId === projectId).sort((a, b) => a.order - b.order));
}

function nextCanvasOrder(projectId: string): number {
  return Math.max(-1, ...state.canvas.canvases.filter((c) => c.projectId === projectId).map((c) => c.order)) + 1;
}

export async function dbCreateCanvas(projectId: string, name: string): Promise<LocalCanvas> {
  ensureStarted();
  const at = nowIso();
  const canvas: LocalCanvas = { id: makeId('canvas'), projectId, name, order: nextCanvasOrder(projectId), createdAt: at, updatedAt: at };
  state.canvas.canvases.push(canvas);
  changed(['canvas']);
  return copy(canvas);
}

export async function dbRenameCanvas(id: string, name: string): Promise<LocalCanvas | null> {
  ensureStarted();
  const canvas = state.canvas.canvases.find((c) => c.id === id);
  if (!canvas) return null;
  canvas.name = name;
  canvas.updatedAt = nowIso();
  changed(['canvas']);
  return copy(canvas);
}

export async function dbDeleteCanvas(id: string): Promise<void> {
  ensureStarted();
  if (removeWhere(state.canvas.canvases, (c) => c.id === id) === 0) return;
  const nodeIds = new Set(state.canvas.nodes.filter((n) => n.canvasId === id).map((n) => n.id));
  removeWhere(state.canvas.nodes, (n) => nodeIds.has(n.id));
  removeWhere(state.canvas.edges, (e) => e.canvasId === id || nodeIds.has(e.source) || nodeIds.has(e.target));
  changed(['canvas'], CANVAS_PATTERNS);
}

export async function dbDuplicateCanvas(id: string): Promise<LocalCanvas | null> {
  ensureStarted();
  const source = state.canvas.canvases.find((c) => c.id === id);
  if (!source) return null;
  const at = nowIso();
  const duplicate: LocalCanvas = {
    id: makeId('canvas'),
    projectId: source.projectId,
    name: `${source.name} copy`,
    order: nextCanvasOrder(source.projectId),
    createdAt: at,
    updatedAt: at,
  };
  const newIds = new Map<string, string>();
  const nodes = state.canvas.nodes
    .filter((n) => n.canvasId === id)
    .map((n) => {
      const node = { ...copy(n), id: makeId('node'), canvasId: duplicate.id };
      newIds.set(n.id, node.id);
      return node;
    });
  const edges = state.canvas.edges
    .filter((e) => e.canvasId === id && newIds.has(e.source) && newIds.has(e.target))
    .map((e) => ({
      ...copy(e),
      id: makeId('edge'),
      canvasId: duplicate.id,
      source: newIds.get(e.source)!,
      target: newIds.get(e.target)!,
    }));
  state.canvas.canvases.push(duplicate);
  state.canvas.nodes.push(...nodes);
  state.canvas.edges.push(...edges);
  changed(['canvas'], CANVAS_PATTERNS);
  return copy(duplicate);
}

export async function dbMoveNodesToCanvas(nodeIds: string[], canvasId: string): Promise<void> {
  ensureStarted();
  const moving = new Set(nodeIds);
  for (const node of state.canvas.nodes) if (moving.has(node.id)) node.canvasId = canvasId;
  for (const edge of state.canvas.edges) if (moving.has(edge.source) && moving.has(edge.target)) edge.canvasId = canvasId;
  changed(['canvas'], CANVAS_PATTERNS);
}

export interface CanvasView {
  nodes: LocalCanvasNode[];
  edges: LocalCanvasEdge[];
}

export async function dbGetCanvas(projectId: string, canvasId?: string): Promise<CanvasView> {
  ensureStarted();
  return cachedRead(`canvas:${projectId}:${canvasId ?? ''}`, CACHE_TTL.medium, () => {
    const nodes = state.canvas.nodes.filter((n) => n.projectId === projectId && (!canvasId || n.canvasId === canvasId));
    const ids = new Set(nodes.map((n) => n.id));
    const edges = state.canvas.edges.filter((e) => e.projectId === projectId && ids.has(e.source) && ids.has(e.target));
    return { nodes, edges };
  });
}

export async function dbUpsertCanvasNode(projectId: string, node: LocalCanvasNode): Promise<LocalCanvasNode> {
  ensureStarted();
  const stored = { ...copy(node), projectId };
  replaceOrAppend(state.canvas.nodes, stored);
  changed(['canvas'], CANVAS_PATTERNS);
  return copy(stored);
}

export async function dbUpdateCanvasNodePosition(id: string, position: { x: number; y: number }): Promise<LocalCanvasNode | null> {
  ensureStarted();
  const node = state.canvas.nodes.find((n) => n.id === id);
  if (!node) return null;
  node.position = { x: position.x, y: position.y };
  changed(['canvas'], CANVAS_PATTERNS);
  return copy(node);
}

/** Many positions in one change (a layout moves every node): one pass, one dirty mark. */
export async function dbUpdateCanvasNodePositions(positions: readonly { id: string; position: { x: number; y: number } }[]): Promise<number> {
  ensureStarted();
  const wanted = new Map(positions.map((entry) => [entry.id, entry.position]));
  let updated = 0;
  for (const node of state.canvas.nodes) {
    const position = wanted.get(node.id);
    if (!position) continue;
    node.position = { x: position.x, y: position.y };
    updated += 1;
  }
  if (updated > 0) changed(['canvas'], CANVAS_PATTERNS);
  return updated;
}

export async function dbDeleteCanvasNode(id: string): Promise<void> {
  ensureStarted();
  if (removeWhere(state.canvas.nodes, (n) => n.id === id) === 0) return;
  removeWhere(state.canvas.edges, (e) => e.source === id || e.target === id);
  changed(['canvas'], CANVAS_PATTERNS);
}

export async function dbUpsertCanvasEdge(projectId: string, edge: LocalCanvasEdge): Promise<LocalCanvasEdge> {
  ensureStarted();
  const stored = { ...copy(edge), projectId };
  replaceOrAppend(state.canvas.edges, stored);
  changed(['canvas'], CANVAS_PATTERNS);
  return copy(stored);
}

export async function dbDeleteCanvasEdge(id: string): Promise<void> {
  ensureStarted();
  if (removeWhere(state.canvas.edges, (e) => e.id === id) === 0) return;
  changed(['canvas'], CANVAS_PATTERNS);
}
