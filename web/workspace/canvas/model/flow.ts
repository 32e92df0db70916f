// Records of the canvas domain as the board library's nodes and edges, and
// back. The board keeps only checked fields: every record passes the
// sanitiser on its way in.
import type { Edge, Node } from '@xyflow/react';
import type { CSSProperties } from 'react';
import type { CanvasNodeData, LocalCanvasEdge, LocalCanvasNode } from '../../../data/functions';
import { sanitizeEdge, sanitizeNode, sanitizeNodeData } from './sanitize';
import { DEFAULT_EDGE_COLOUR, defaultCanvasTheme, EDGE_DASH, lookDash, type CanvasLook, type EdgeLineStyle } from './styles';

export type BoardNode = Node<CanvasNodeData, string>;
export interface BoardEdgeData extends Record<string, unknown> {
  lineStyle: EdgeLineStyle;
  /** The writer's own colour; without one the line takes the look's. */
  colour?: string;
}
export type BoardEdge = Edge<BoardEdgeData>;

const ARROW = 'arrowclosed' as const;
/** Pictures sit behind the cards. */
const IMAGE_Z = -1;

export function toBoardNode(record: LocalCanvasNode): BoardNode {
  const node = sanitizeNode(record);
  const board: BoardNode = { id: node.id, type: node.type, position: node.position, data: node.data };
  if (node.data.width) board.width = node.data.width;
  if (node.data.height) board.height = node.data.height as number;
  if (node.type === 'image') board.zIndex = IMAGE_Z;
  return board;
}

/** The stroke of a line: its own dash and colour, else the look's. */
export function edgeStyle(lineStyle: EdgeLineStyle, colour: string | undefined, look: CanvasLook): CSSProperties {
  const dash = lineStyle === 'solid' ? lookDash(look) : EDGE_DASH[lineStyle];
  return { stroke: colour ?? look.edge.color, strokeWidth: look.edge.width, ...(dash ? { strokeDasharray: dash } : {}) };
}

/**
 * The edge drawn with a line style, colour and arrow. The arrow is always set,
 * to nothing when off: the board's default options would otherwise add one.
 */
export function styledEdge(edge: BoardEdge, lineStyle: EdgeLineStyle, colour: string | undefined, arrow: boolean, look: CanvasLook): BoardEdge {
  const data: BoardEdgeData = { ...edge.data, lineStyle };
  if (colour) data.colour = colour;
  else delete data.colour;
  return { ...edge, style: edgeStyle(lineStyle, colour, look), data, markerEnd: arrow ? closedArrow(colour) : undefined };
}

export function toBoardEdge(record: LocalCanvasEdge, edgeType: string, look: CanvasLook = defaultCanvasTheme): BoardEdge {
  const edge = sanitizeEdge(record);
  const board: BoardEdge = { id: edge.id, source: edge.source, target: edge.target, label: edge.label || undefined, type: edgeType };
  if (edge.sourceHandle) board.sourceHandle = edge.sourceHandle;
  if (edge.targetHandle) board.targetHandle = edge.targetHandle;
  return styledEdge(board, edge.style ?? 'solid', edge.color, edge.arrow !== false, look);
}

export function closedArrow(colour: string | undefined): BoardEdge['markerEnd'] {
  return { type: ARROW as never, color: colour ?? DEFAULT_EDGE_COLOUR };
}

export function nodeRecord(node: Pick<BoardNode, 'id' | 'type' | 'position' | 'data'>, projectId: string, canvasId: string): LocalCanvasNode {
  return {
    id: node.id,
    projectId,
    canvasId,
    type: node.type ?? 'idea',
    position: { x: node.position.x, y: node.position.y },
    data: sanitizeNodeData(node.data),
  };
}

export function edgeColour(edge: BoardEdge): string | undefined {
  return edge.data?.colour;
}

export function edgeRecord(edge: BoardEdge, projectId: string, canvasId: string): LocalCanvasEdge {
  const record: LocalCanvasEdge = {
    id: edge.id,
    projectId,
    canvasId,
    source: edge.source,
    target: edge.target,
    label: typeof edge.label === 'string' ? edge.label : '',
    style: edge.data?.lineStyle ?? 'solid',
    arrow: edge.markerEnd !== undefined,
  };
  const colour = edgeColour(edge);
  if (colour) record.color = colour;
  if (edge.sourceHandle) record.sourceHandle = edge.sourceHandle;
  if (edge.targetHandle) record.targetHandle = edge.targetHandle;
  return { ...sanitizeEdge(record), arrow: record.arrow };
}

/** Whether the board already joins these two handles: a second join of them is refused, and not stored. */
export function isRepeatedJoin(
  edges: readonly Pick<BoardEdge, 'source' | 'target' | 'sourceHandle' | 'targetHandle'>[],
  join: { source: string; target: string; sourceHandle?: string | null; targetHandle?: string | null },
): boolean {
  return edges.some(
    (edge) =>
      edge.source === join.source &&
      edge.target === join.target &&
      (edge.sourceHandle ?? null) === (join.sourceHandle ?? null) &&
      (edge.targetHandle ?? null) === (join.targetHandle ?? null),
  );
}
