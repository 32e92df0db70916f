// An accepted answer becomes cards and lines on the board, and the last one
// can be taken off again. Everything is written through the board's canvas
// writer (records, and the canvas document while CRDT sync is on).
import type { LocalCanvasEdge, LocalCanvasNode } from '../../../data/functions';
import { makeId as defaultMakeId } from '../../../data/ids';
import type { CanvasWriter } from '../board/canvasWriter';
import { buildSmartLayout, detectLayoutProfile, layoutMetrics, setLayoutProfile, type LayoutNode } from '../layout/layoutEngine';
import { edgeRecord, toBoardEdge, toBoardNode, type BoardEdge, type BoardNode } from '../model/flow';
import { sanitizeNodeData } from '../model/sanitize';
import type { CanvasLook } from '../model/styles';
import { BRAINSTORM_NODE_TYPES, firstPositions, type BrainstormBatch, type Point, type Suggestion, type SuggestionContext } from './model';

export interface BrainstormTarget {
  projectId: string;
  canvasId: string;
  writer: Pick<CanvasWriter, 'applyLayout' | 'deleteNode'>;
  edgeType: string;
  look: CanvasLook;
  /** The project's scenes, for the story-flow layout. */
  scenes: readonly { id: string }[];
  /** The nodes on the board now: a link to one gone since the request is dropped. */
  boardNodeIds: ReadonlySet<string>;
  makeId?: (prefix: string) => string;
}

/** How the added cards and lines looked when they were added, to tell whether the writer changed them. */
export interface BatchSnapshot {
  nodes: ReadonlyMap<string, string>;
  edges: ReadonlyMap<string, string>;
}

export interface AppliedSuggestion {
  nodes: BoardNode[];
  edges: BoardEdge[];
  batch: BrainstormBatch;
  snapshot: BatchSnapshot;
  skippedEdges: number;
}

export function nodeSignature(node: Pick<BoardNode, 'type' | 'data'>): string {
  return JSON.stringify([node.type ?? 'idea', sanitizeNodeData(node.data)]);
}

export function edgeSignature(edge: BoardEdge): string {
  const record = edgeRecord(edge, '', '');
  return JSON.stringify([record.source, record.target, record.label, record.style ?? 'solid', record.color ?? null, record.arrow !== false]);
}

const nodeType = (type: string): string => ((BRAINSTORM_NODE_TYPES as readonly string[]).includes(type) ? type : 'idea');
const mean = (points: readonly Point[]): Point => ({
  x: points.reduce((sum, p) => sum + p.x, 0) / points.length,
  y: points.reduce((sum, p) => sum + p.y, 0) / points.length,
});

/**
 * The laid-out places of the new cards. An expansion circles the expanded
 * node, which stays where it is as the hub; a whole-canvas answer is centred
 * on the origin.
 */
function laidOut(nodes: readonly LayoutNode[], edges: readonly LocalCanvasEdge[], context: SuggestionContext, scenes: readonly { id: string }[]): Map<string, Point> {
  if (context.mode === 'node' && context.expandedNodeId) {
    const hub: LayoutNode = { id: context.expandedNodeId, position: context.origin, data: { hubCandidate: true } };
    const laid = buildSmartLayout([hub, ...nodes.map((node) => ({ ...node, data: { ...node.data, hubCandidate: false } }))], edges, scenes, 'hub');
    const shift = { x: context.origin.x - laid[0].position.x, y: context.origin.y - laid[0].position.y };
    return new Map(laid.slice(1).map((node) => [node.id, { x: node.position.x + shift.x, y: node.position.y + shift.y }]));
  }
  const laid = buildSmartLayout(nodes, edges, scenes, context.mode === 'node' ? 'hub' : 'auto');
  if (laid.length === 0) return new Map();
  const centre = mean(laid.map((node) => node.position));
  return new Map(laid.map((node) => [node.id, { x: node.position.x - centre.x + context.origin.x, y: node.position.y - centre.y + context.origin.y }]));
}

export async function applySuggestion(suggestion: Suggestion, context: SuggestionContext, target: BrainstormTarget): Promise<AppliedSuggestion> {
  const makeId = target.makeId ?? defaultMakeId;
  const { projectId, canvasId } = target;
  setLayoutProfile(detectLayoutProfile());
  const starts = firstPositions(suggestion.nodes, context.origin, context.mode, context.grouping, layoutMetrics());

  const records: LocalCanvasNode[] = suggestion.nodes.map((node, index) => ({
    id: makeId('node'),
    projectId,
    canvasId,
    type: nodeType(node.type),
    position: starts[index],
    data: sanitizeNodeData({ label: node.label, description: node.description, comment: node.comment, group: node.group }),
  }));

  let skippedEdges = 0;
  const edges: LocalCanvasEdge[] = [];
  for (const edge of suggestion.edges) {
    const from = records[edge.from];
    const to = records[edge.to];
    if (!from || !to || edge.from === edge.to) {
      skippedEdges += 1;
      continue;
    }
    const record: LocalCanvasEdge = { id: makeId('edge'), projectId, canvasId, source: from.id, target: to.id, label: edge.label ?? '', style: edge.style ?? 'solid', arrow: true };
    if (edge.color) record.color = edge.color;
    edges.push(record);
  }
  for (const link of suggestion.links ?? []) {
    const from = records[link.newNode];
    const existing = context.existing[link.existingNode];
    if (!from || !existing || !target.boardNodeIds.has(existing.id)) continue;
    edges.push({ id: makeId('edge'), projectId, canvasId, source: from.id, target: existing.id, label: link.label ?? '' });
  }

  // The layout sees whether the answer named a hub; that is not stored.
  const layoutInput = records.map((record, index) => ({ ...record, data: { ...record.data, hubCandidate: suggestion.nodes[index].hubCandidate === true } }));
  const places = laidOut(layoutInput, edges, context, target.scenes);
  const placed = records.map((record) => ({ ...record, position: places.get(record.id) ?? record.position }));

  // One write per card at its final place, and one document update for the lot.
  await target.writer.applyLayout({ positions: [], newNodes: placed, removedEdgeIds: [], newEdges: edges });

  const nodes = placed.map(toBoardNode);
  const boardEdges = edges.map((edge) => toBoardEdge(edge, target.edgeType, target.look));
  return {
    nodes,
    edges: boardEdges,
    batch: { nodeIds: nodes.map((node) => node.id), edgeIds: boardEdges.map((edge) => edge.id), rerouteIds: [], label: 'brainstorm' },
    snapshot: { nodes: new Map(nodes.map((node) => [node.id, nodeSignature(node)])), edges: new Map(boardEdges.map((edge) => [edge.id, edgeSignature(edge)])) },
    skippedEdges,
  };
}

/**
 * The batch's nodes the writer has made their own since: changed, joined to
 * a card by a line of their own, or at the end of a line they changed.
 */
export function changedBatchNodes(batch: BrainstormBatch, snapshot: BatchSnapshot, nodes: readonly BoardNode[], edges: readonly BoardEdge[]): Set<string> {
  const inBatch = new Set(batch.nodeIds);
  const batchEdges = new Set(batch.edgeIds);
  const changed = new Set<string>();
  for (const node of nodes) {
    if (inBatch.has(node.id) && snapshot.nodes.get(node.id) !== nodeSignature(node)) changed.add(node.id);
  }
  for (const edge of edges) {
    if (batchEdges.has(edge.id) && snapshot.edges.get(edge.id) === edgeSignature(edge)) continue;
    for (const end of [edge.source, edge.target]) if (inBatch.has(end)) changed.add(end);
  }
  return changed;
}

/**
 * Takes the batch's cards off the canvas, except those in `keep`; their lines
 * go with them. Cards the writer already deleted are skipped.
 */
export async function removeBatch(
  batch: BrainstormBatch,
  writer: Pick<CanvasWriter, 'deleteNode'>,
  onBoard: { nodes: readonly BoardNode[]; edges: readonly BoardEdge[] },
  keep: ReadonlySet<string> = new Set(),
): Promise<{ nodeIds: string[]; edgeIds: string[] }> {
  const present = new Set(onBoard.nodes.map((node) => node.id));
  const nodeIds = batch.nodeIds.filter((id) => present.has(id) && !keep.has(id));
  const gone = new Set(nodeIds);
  // Every line of a batch starts at one of its cards, so removing the cards takes their lines too.
  for (const id of nodeIds) await writer.deleteNode(id);
  const edgeIds = onBoard.edges.filter((edge) => gone.has(edge.source) || gone.has(edge.target)).map((edge) => edge.id);
  return { nodeIds, edgeIds };
}
