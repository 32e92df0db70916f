// What a request may know of a project, read fresh for that request and
// never stored.
import {
  dbGetCanvas,
  dbGetCanvases,
  dbGetCodexEntries,
  dbGetProjects,
  dbGetSceneTextMapForProject,
  dbGetScenesByProject,
  dbGetTimeline,
} from '../../../data/functions';
import type { TimelineDomain } from '../../../data/functions/types';
import { contextPlainText } from './plainText';

export interface SnapshotScene {
  id: string;
  title: string;
  status: string;
  act?: number;
  chapterId: string;
  content: string;
  wordCount: number;
}

export interface SnapshotCodexEntry {
  id: string;
  type: string;
  name: string;
  description?: string;
}

export interface SnapshotCanvasNode {
  id: string;
  type: string;
  position: { x: number; y: number };
  data: { label?: string; description?: string };
}

export interface SnapshotCanvasEdge {
  id: string;
  source: string;
  target: string;
  label?: string;
}

export interface ContextSnapshot {
  project: { id: string; title: string; genre?: string };
  scenes: SnapshotScene[];
  codex: SnapshotCodexEntry[];
  canvases: { id: string; name: string }[];
  canvas: { nodes: SnapshotCanvasNode[]; edges: SnapshotCanvasEdge[] };
  timeline: TimelineDomain;
}

export async function gatherContextSnapshot(projectId: string, activeCanvasId?: string): Promise<ContextSnapshot> {
  const project = (await dbGetProjects()).find((p) => p.id === projectId);
  if (!project) throw new Error(`Project not found: ${projectId}`);
  const [scenes, texts, codex, canvases, canvas, timeline] = await Promise.all([
    dbGetScenesByProject(projectId),
    dbGetSceneTextMapForProject(projectId),
    dbGetCodexEntries(projectId),
    dbGetCanvases(projectId),
    dbGetCanvas(projectId, activeCanvasId),
    dbGetTimeline(projectId),
  ]);
  return {
    project: { id: project.id, title: project.title, genre: project.genre },
    scenes: scenes.map((s) => ({
      id: s.id,
      title: s.title,
      status: s.status,
      act: s.act,
      chapterId: s.chapterId,
      content: contextPlainText(texts[s.id]) || s.synopsis || '',
      wordCount: Number(s.wordCount) || 0,
    })),
    codex: codex.map((e) => ({ id: e.id, type: e.type, name: e.name, description: e.description })),
    canvases: canvases.map((c) => ({ id: c.id, name: c.name })),
    canvas: {
      nodes: canvas.nodes.map((n) => ({ id: n.id, type: n.type, position: n.position, data: { label: n.data?.label, description: n.data?.description } })),
      edges: canvas.edges.map((e) => ({ id: e.id, source: e.source, target: e.target, label: e.label })),
    },
    timeline,
  };
}
