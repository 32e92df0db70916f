// What a brainstorm asks for, what it remembers of an answer, and where the
// new cards first go: plain values and functions, no board and no storage.
import type { CanvasSuggestion } from '../../ai/prompts';
import type { LayoutMetrics } from '../layout/layoutEngine';

export const BRAINSTORM_NODE_TYPES = ['idea', 'character', 'scene', 'question', 'custom'] as const;
export type BrainstormNodeType = (typeof BRAINSTORM_NODE_TYPES)[number];
export type Grouping = 'type' | 'none';

/** The request dialog's values; they stay while the page lives. */
export interface ScopeValues {
  nodeTypes: BrainstormNodeType[];
  focusArea: string;
  groupBy: Grouping;
}

export const INITIAL_SCOPE: ScopeValues = { nodeTypes: [], focusArea: '', groupBy: 'type' };

/** What a whole-canvas request sends: no node types and no focus area unless chosen. */
export interface BrainstormRequest {
  nodeTypes?: BrainstormNodeType[];
  focusArea?: string;
  groupBy: Grouping;
}

export function requestFromScope(scope: ScopeValues): BrainstormRequest {
  const request: BrainstormRequest = { groupBy: scope.groupBy };
  if (scope.nodeTypes.length) request.nodeTypes = BRAINSTORM_NODE_TYPES.filter((type) => scope.nodeTypes.includes(type));
  const focus = scope.focusArea.trim();
  if (focus) request.focusArea = focus;
  return request;
}

export interface Point {
  x: number;
  y: number;
}

export interface ExpandedNode {
  id: string;
  type: string;
  label: string;
  description: string;
  position: Point;
}

/**
 * What was asked, so that it can be asked again: the whole canvas with its
 * request, or one node expanded (kept as it was, should it be gone since).
 */
export type BrainstormAsk = { mode: 'canvas'; request: BrainstormRequest } | { mode: 'node'; node: ExpandedNode };

export interface ExistingNode {
  id: string;
  label: string;
}

/** Where an answer goes when it is accepted. */
export interface SuggestionContext {
  origin: Point;
  /** The nodes the answer's links count into. */
  existing: ExistingNode[];
  mode: 'canvas' | 'node';
  grouping: Grouping;
  /** The whole-canvas request; absent after a node expansion. */
  request?: BrainstormRequest;
  /** The node an expansion grows from: the new group circles it. */
  expandedNodeId?: string;
}

export type Suggestion = CanvasSuggestion;

/** What the last apply added. */
export interface BrainstormBatch {
  nodeIds: string[];
  edgeIds: string[];
  rerouteIds: string[];
  label: 'brainstorm';
}

export function hasContent(batch: BrainstormBatch | null): batch is BrainstormBatch {
  return batch !== null && (batch.nodeIds.length > 0 || batch.edgeIds.length > 0);
}

/** The text a node expansion sends: the node, then every other node of the board. */
export function nodeExpansionText(node: { label: string; description: string }, others: readonly { label: string; description: string }[]): string {
  const lines = others.map((other) => `• ${other.label}: ${other.description}`);
  return `Expand node: "${node.label}"\nDescription: ${node.description}\n\nOther nodes on canvas:\n${lines.join('\n')}`;
}

/** Another type is placed with the ideas. */
function rowType(type: string): BrainstormNodeType {
  return (BRAINSTORM_NODE_TYPES as readonly string[]).includes(type) ? (type as BrainstormNodeType) : 'idea';
}

/** Cards grow with the longest description, within bounds of the layout's card size. */
export function cardSize(nodes: readonly { description?: string }[], m: Pick<LayoutMetrics, 'NODE_W' | 'NODE_H'>): { w: number; h: number } {
  const longest = Math.max(1, ...nodes.map((node) => (node.description ?? '').length));
  return {
    w: Math.max(m.NODE_W - 40, Math.min(m.NODE_W + 100, 180 + Math.floor(longest / 3))),
    h: Math.max(m.NODE_H, Math.min(m.NODE_H + 90, 100 + Math.ceil(longest / 60) * 22)),
  };
}

const rowStart = (origin: Point, count: number, w: number, gap: number) => origin.x - (count * w + (count - 1) * gap) / 2;

/**
 * The first place of each new card: rows by type, a grid centred on the
 * origin, or for an expansion a circle around it.
 */
export function firstPositions(
  nodes: readonly { type: string; description?: string }[],
  origin: Point,
  mode: 'canvas' | 'node',
  grouping: Grouping,
  m: Pick<LayoutMetrics, 'NODE_W' | 'NODE_H' | 'H_GAP' | 'V_GAP'>,
): Point[] {
  const n = nodes.length;
  if (n === 0) return [];
  if (mode === 'node') {
    const radius = Math.max(320, n * 75);
    return nodes.map((_, k) => {
      const angle = (2 * Math.PI * k) / n - Math.PI / 2;
      return { x: origin.x + Math.cos(angle) * radius, y: origin.y + Math.sin(angle) * radius };
    });
  }
  const { w, h } = cardSize(nodes, m);
  const { H_GAP: hg, V_GAP: vg } = m;
  if (grouping === 'type') {
    const rows = BRAINSTORM_NODE_TYPES.map((type) => nodes.flatMap((node, index) => (rowType(node.type) === type ? [index] : []))).filter((row) => row.length > 0);
    const lift = (rows.length * (h + 2 * vg) - 2 * vg) / 2;
    const placed: Point[] = new Array(n);
    rows.forEach((row, r) => {
      row.forEach((index, k) => {
        placed[index] = { x: rowStart(origin, row.length, w, hg) + k * (w + hg), y: origin.y + r * (h + 2 * vg) - lift };
      });
    });
    return placed;
  }
  const columns = Math.ceil(Math.sqrt(n));
  const rowCount = Math.ceil(n / columns);
  const top = origin.y - (rowCount * h + (rowCount - 1) * vg) / 2;
  return nodes.map((_, k) => ({ x: rowStart(origin, columns, w, hg) + (k % columns) * (w + hg), y: top + Math.floor(k / columns) * (h + vg) }));
}
