// "Export all data": every domain of the writer's work as one JSON file that
// the JSON restore reads back whole.
import { dbSnapshotWorkDomains } from '../../../data/functions';
import { DATA_SCHEMA_VERSION } from '../../../data/native';
import type { CanvasDomain, LocalProject } from '../../../data/functions';
import { APP_VERSION } from '../../../platform/version';

export interface CanvasExport extends CanvasDomain {
  projectId: string;
}

export interface DataExport {
  version: 1;
  appVersion: string;
  schemaVersion: number;
  exportedAt: string;
  projects: unknown[];
  chapters: unknown[];
  scenes: unknown[];
  codexEntries: unknown[];
  /** Per project: its canvases, nodes and edges. */
  canvas: CanvasExport[];
  sceneContent: unknown[];
  writingSessions: unknown[];
  fingerprintSnapshots: unknown[];
  acts: unknown[];
  comments: unknown[];
  commentCategories: unknown[];
  timeline: unknown;
  writingPlans: unknown[];
  appointments: unknown[];
  codexCustomTypes: unknown[];
}

function canvasPerProject(projects: LocalProject[], canvas: CanvasDomain): CanvasExport[] {
  const ids = new Set(projects.map((p) => p.id));
  // Records of a project that is gone still belong to the data; they travel too.
  for (const list of [canvas.nodes, canvas.edges, canvas.canvases]) for (const r of list) ids.add(r.projectId);
  return [...ids].map((projectId) => ({
    projectId,
    canvases: canvas.canvases.filter((c) => c.projectId === projectId),
    nodes: canvas.nodes.filter((n) => n.projectId === projectId),
    edges: canvas.edges.filter((e) => e.projectId === projectId),
  }));
}

export function buildDataExport(now = new Date()): DataExport {
  const d = dbSnapshotWorkDomains();
  const projects = d.projects as LocalProject[];
  return {
    version: 1,
    appVersion: APP_VERSION,
    schemaVersion: DATA_SCHEMA_VERSION,
    exportedAt: now.toISOString(),
    projects,
    chapters: d.chapters as unknown[],
    scenes: d.scenes as unknown[],
    codexEntries: d.codex as unknown[],
    canvas: canvasPerProject(projects, d.canvas as CanvasDomain),
    sceneContent: d['scene-records'] as unknown[],
    writingSessions: d.sessions as unknown[],
    fingerprintSnapshots: d.fingerprints as unknown[],
    acts: d.acts as unknown[],
    comments: d.comments as unknown[],
    commentCategories: d['comment-categories'] as unknown[],
    timeline: d.timeline,
    writingPlans: d['writing-plans'] as unknown[],
    appointments: d.appointments as unknown[],
    codexCustomTypes: d['codex-custom-types'] as unknown[],
  };
}

export const dataExportText = (data: DataExport) => JSON.stringify(data, null, 2);
