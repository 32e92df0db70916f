// What the phone canvas stores: through the canvas data functions only.
import { dbCreateCanvas, dbGetCanvas, dbGetCanvases, dbUpsertCanvasEdge, dbUpsertCanvasNode } from '../../../data/functions';
import type { LocalCanvasNode } from '../../../data/functions/types';
import { quickBrainstorm } from '../../ai/prompts/collecting';
import { ideaPositions, newCanvasLink, newCanvasNode, type NodeKind } from '../model/canvasBoard';

export const lastCanvasKey = (projectId: string) => `quillstead:canvas:last:${projectId}`;

/** The canvas to show: the one last shown when it still exists, else the first; a project with none gets "New canvas". */
export async function openCanvas(projectId: string): Promise<string> {
  let canvases = await dbGetCanvases(projectId);
  if (canvases.length === 0) {
    await dbCreateCanvas(projectId, 'New canvas');
    canvases = await dbGetCanvases(projectId);
  }
  const last = localStorage.getItem(lastCanvasKey(projectId));
  const chosen = canvases.find((c) => c.id === last) ?? canvases[0];
  localStorage.setItem(lastCanvasKey(projectId), chosen.id);
  return chosen.id;
}

export const loadBoard = (projectId: string, canvasId: string) => dbGetCanvas(projectId, canvasId);

export function addNode(projectId: string, canvasId: string, kind: NodeKind, at: { x: number; y: number }, label = ''): Promise<LocalCanvasNode> {
  return dbUpsertCanvasNode(projectId, newCanvasNode(projectId, canvasId, kind, label, at));
}

export function connectNodes(projectId: string, canvasId: string, source: string, target: string) {
  return dbUpsertCanvasEdge(projectId, newCanvasLink(projectId, canvasId, source, target));
}

/** Only the label changes: the node's other stored data stays as it was. */
export function renameNode(projectId: string, node: LocalCanvasNode, label: string) {
  return dbUpsertCanvasNode(projectId, { ...node, data: { ...node.data, label } });
}

export type Brainstorm = (prompt: string, count: number) => Promise<{ items: string[]; error: Error | null }>;

/** Four ideas for the project, each a node of its own. */
export async function brainstormIdeas(projectId: string, canvasId: string, projectTitle: string, origin: { x: number; y: number }, ask: Brainstorm = quickBrainstorm): Promise<LocalCanvasNode[]> {
  const { items, error } = await ask(`Story ideas for "${projectTitle}"`, 4);
  if (error) throw error;
  const places = ideaPositions(items.length, origin);
  const added: LocalCanvasNode[] = [];
  for (const [i, idea] of items.entries()) added.push(await addNode(projectId, canvasId, 'idea', places[i], idea));
  return added;
}
