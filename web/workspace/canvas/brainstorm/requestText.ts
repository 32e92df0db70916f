// The text a whole-canvas brainstorm sends: the project's context weighted
// to the canvas, with the board as it is on screen in place of the stored
// canvas, and the writer memory in front.
import { compactFromSnapshot, formatCompactContext, gatherContextSnapshot, type SnapshotCanvasEdge, type SnapshotCanvasNode } from '../../ai/context';
import { prependWriterMemoryBlock, readWriterMemory } from '../../ai/memory';
import type { BoardEdge, BoardNode } from '../model/flow';

const FOCUS = 'canvas-heavy';

export function boardForContext(nodes: readonly BoardNode[], edges: readonly BoardEdge[]): { nodes: SnapshotCanvasNode[]; edges: SnapshotCanvasEdge[] } {
  return {
    nodes: nodes.map((node) => ({
      id: node.id,
      type: node.type || 'custom',
      position: { x: node.position.x, y: node.position.y },
      data: { label: node.data.label ?? '', description: node.data.description ?? '' },
    })),
    edges: edges.map((edge) => ({ id: edge.id, source: edge.source, target: edge.target, ...(typeof edge.label === 'string' ? { label: edge.label } : {}) })),
  };
}

export async function canvasRequestText(
  projectId: string,
  canvasId: string,
  projectTitle: string | undefined,
  nodes: readonly BoardNode[],
  edges: readonly BoardEdge[],
): Promise<string> {
  const [memory, snapshot] = await Promise.all([readWriterMemory(projectId, projectTitle), gatherContextSnapshot(projectId, canvasId)]);
  const compact = compactFromSnapshot({ ...snapshot, canvas: boardForContext(nodes, edges) }, { focus: FOCUS, activeCanvasId: canvasId });
  return prependWriterMemoryBlock(memory, formatCompactContext(compact, FOCUS));
}
