// Every change the board makes to a canvas goes through here: the records
// through the data functions and, while CRDT synchronisation is on, the
// canvas document with them, so the two never tell different stories.
import {
  dbDeleteCanvasEdge,
  dbDeleteCanvasNode,
  dbGetCanvas,
  dbMoveNodesToCanvas,
  dbUpdateCanvasNodePositions,
  dbUpsertCanvasEdge,
  dbUpsertCanvasNode,
  type LocalCanvasEdge,
  type LocalCanvasNode,
} from '../../../data/functions';
import {
  changeCanvasDoc,
  deleteCanvasDocEdge,
  deleteCanvasDocNode,
  mergeCanvasEdgesFromDoc,
  mergeCanvasNodesFromDoc,
  moveCanvasDocNodes,
  setCanvasDocEdge,
  setCanvasDocNode,
  setCanvasDocNodes,
} from '../crdt/canvasDoc';

export interface CanvasContent {
  nodes: LocalCanvasNode[];
  edges: LocalCanvasEdge[];
}

export interface CanvasWriter {
  readonly projectId: string;
  readonly canvasId: string;
  load(): Promise<CanvasContent>;
  saveNode(node: LocalCanvasNode): Promise<void>;
  savePositions(positions: readonly { id: string; position: { x: number; y: number } }[]): Promise<void>;
  deleteNode(id: string): Promise<void>;
  saveEdge(edge: LocalCanvasEdge): Promise<void>;
  deleteEdge(id: string): Promise<void>;
  moveNodes(ids: readonly string[], toCanvasId: string): Promise<void>;
  /** A whole layout: positions, new nodes, edges replaced by others; one document update. */
  applyLayout(change: { positions: { id: string; position: { x: number; y: number } }[]; newNodes: LocalCanvasNode[]; removedEdgeIds: string[]; newEdges: LocalCanvasEdge[] }): Promise<void>;
}

export function createCanvasWriter(projectId: string, canvasId: string, crdt: boolean): CanvasWriter {
  return {
    projectId,
    canvasId,
    async load() {
      const stored = await dbGetCanvas(projectId, canvasId);
      if (!crdt) return stored;
      const nodes = mergeCanvasNodesFromDoc(projectId, canvasId, stored.nodes, stored.edges);
      const ids = new Set(nodes.map((node) => node.id));
      const edges = mergeCanvasEdgesFromDoc(projectId, canvasId, stored.edges).filter((edge) => ids.has(edge.source) && ids.has(edge.target));
      return { nodes, edges };
    },
    async saveNode(node) {
      await dbUpsertCanvasNode(projectId, { ...node, canvasId });
      if (crdt) setCanvasDocNode(projectId, canvasId, node.id, { type: node.type, position: node.position, data: node.data });
    },
    async savePositions(positions) {
      if (positions.length === 0) return;
      await dbUpdateCanvasNodePositions(positions);
      if (crdt) setCanvasDocNodes(projectId, canvasId, positions.map(({ id, position }) => ({ id, position })));
    },
    async deleteNode(id) {
      await dbDeleteCanvasNode(id);
      if (crdt) deleteCanvasDocNode(projectId, canvasId, id);
    },
    async saveEdge(edge) {
      await dbUpsertCanvasEdge(projectId, { ...edge, canvasId });
      if (crdt) setCanvasDocEdge(projectId, canvasId, edge);
    },
    async deleteEdge(id) {
      await dbDeleteCanvasEdge(id);
      if (crdt) deleteCanvasDocEdge(projectId, canvasId, id);
    },
    async applyLayout({ positions, newNodes, removedEdgeIds, newEdges }) {
      await dbUpdateCanvasNodePositions(positions);
      for (const node of newNodes) await dbUpsertCanvasNode(projectId, { ...node, canvasId });
      for (const id of removedEdgeIds) await dbDeleteCanvasEdge(id);
      for (const edge of newEdges) await dbUpsertCanvasEdge(projectId, { ...edge, canvasId });
      if (!crdt) return;
      changeCanvasDoc(projectId, canvasId, {
        nodes: [...positions.map(({ id, position }) => ({ id, position })), ...newNodes.map((node) => ({ id: node.id, type: node.type, position: node.position, data: node.data }))],
        deletedEdgeIds: removedEdgeIds,
        edges: newEdges,
      });
    },
    async moveNodes(ids, toCanvasId) {
      const moving = new Set(ids);
      const before = crdt ? await this.load() : null;
      await dbMoveNodesToCanvas([...ids], toCanvasId);
      if (!crdt || !before) return;
      const moved = before.nodes.filter((node) => moving.has(node.id)).map((node) => ({ ...node, canvasId: toCanvasId }));
      const movedEdges = before.edges
        .filter((edge) => moving.has(edge.source) && moving.has(edge.target))
        .map((edge) => ({ ...edge, canvasId: toCanvasId }));
      moveCanvasDocNodes(projectId, canvasId, toCanvasId, moved, movedEdges, await dbGetCanvas(projectId, toCanvasId));
    },
  };
}
