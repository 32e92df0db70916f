// Records of the canvas domain as the board library's nodes and edges, and
// back. The board keeps only checked fields: every record passes the
// sanitiser on its way in.
import type { Edge, Node } from '@xyflow/react';
import type { CanvasNodeData, LocalCanvasEdge, LocalCanvasNode } from '../../../data/functions';
import { sanitizeEdge, sanitizeNode, sanitizeNodeData } from './sanitize';
import { DEFAULT_EDGE_COLOUR, EDGE_DASH, type EdgeLineStyle } from './styles';

export type BoardNode = Node<CanvasNodeData, string>;
export interface BoardEdgeData extends Record<string, unknown> {
  lineStyle: EdgeLineStyle;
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

/** The stroke and dash of a line style and colour. */
export function edgeLook(lineStyle: EdgeLineStyle, colour: string | undefined): { style?: Edge['style']; markerColour: string } {
  const dash = EDGE_DASH[lineStyle];
  const style: Record<string, string> = {};
  if (dash) style.strokeDasharray = dash;
  if (colour) style.stroke = colour;
  return { style: Object.keys(style).length ? style : undefined, markerColour: colour ?? DEFAULT_EDGE_COLOUR };
}

export function toBoardEdge(record: LocalCanvasEdge, edgeType: string): BoardEdge {
  const edge = sanitizeEdge(record);
  const lineStyle: EdgeLineStyle = edge.style ?? 'solid';
  const look = edgeLook(lineStyle, edge.color);
  const board: BoardEdge = {
    id: edge.id,
    source: edge.source,
    target: edge.target,
    label: edge.label || undefined,
    type: edgeType,
    data: { lineStyle },
  };
  if (edge.sourceHandle) board.sourceHandle = edge.sourceHandle;
  if (edge.targetHandle) board.targetHandle = edge.targetHandle;
  if (edge.arrow !== false) board.markerEnd = { type: ARROW as never, color: look.markerColour };
  if (look.style) board.style = look.style;
  return board;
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
  const stroke = (edge.style as Record<string, unknown> | undefined)?.stroke;
  return typeof stroke === 'string' ? stroke : undefined;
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
