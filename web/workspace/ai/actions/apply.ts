// Applying an accepted AI action to the project's records, and with CRDT
// synchronisation on, to its documents too, so what the writer accepted shows
// wherever the page reads it from.
import { mergeCodexFromDoc, setCodexDocEntry } from '../../../account/crdtDocs';
import { isCrdtSyncEnabled } from '../../../data/crdt';
import { dbCreateCodexEntry, dbGetCodexEntries, dbGetTimeline, dbUpsertTimelineRow } from '../../../data/functions';
import type { LocalCanvasEdge, LocalCanvasNode, TimelineRow } from '../../../data/functions/types';
import { makeId } from '../../../data/ids';
import { createCanvasWriter } from '../../canvas/board/canvasWriter';
import { mergeTimelineFromDoc, setTimelineDocRow } from '../../planning/data/timelineDoc';
import { ROW_COLORS } from '../../planning/model/timeline';
import { mergeWriterMemory, stampWriterMemory } from '../memory';
import { currentSmartLayout } from './layoutSlot';
import type { AiAction, CanvasAddNodes, CodexCardAction, MemoryUpdateAction, PlanningBeatAction } from './schemas';

export interface ApplyContext {
  projectId: string;
  canvasId?: string;
  origin?: { x: number; y: number };
  /** Existing canvas nodes the action's links point at by index. */
  existingNodes?: LocalCanvasNode[];
  batchId?: string;
}

export interface ApplyResult {
  batchId: string;
  nodeIds: string[];
  edgeIds: string[];
  rerouteIds: string[];
}

export const CARD_EMOJI = '📌';
const GRID_X = 280;
const GRID_Y = 160;

async function applyMemory(action: MemoryUpdateAction, ctx: ApplyContext): Promise<void> {
  const { stored } = await mergeWriterMemory(ctx.projectId, { sections: action.sections, reason: action.reason });
  if (!stored) throw new Error('The writer memory could not be saved.');
  stampWriterMemory(ctx.projectId);
}

async function applyCodexCard(action: CodexCardAction, ctx: ApplyContext): Promise<void> {
  const fields = { type: action.entryType, name: action.name, emoji: CARD_EMOJI, description: action.description, tags: [], aliases: [], linkedScenes: [] };
  const entry = await dbCreateCodexEntry(ctx.projectId, fields);
  if (!isCrdtSyncEnabled()) return;
  mergeCodexFromDoc(ctx.projectId, await dbGetCodexEntries(ctx.projectId));
  setCodexDocEntry(ctx.projectId, entry.id, { ...fields, fields: {} });
}

async function applyPlanningBeat(action: PlanningBeatAction, ctx: ApplyContext): Promise<void> {
  const timeline = await dbGetTimeline(ctx.projectId);
  const n = timeline.rows.length;
  // The notes were in the preview, so they are kept with the row.
  const row: TimelineRow & { notes: string } = { id: makeId('tl'), projectId: ctx.projectId, name: action.title, color: ROW_COLORS[n % ROW_COLORS.length], order: n, notes: action.notes };
  if (isCrdtSyncEnabled()) mergeTimelineFromDoc(ctx.projectId, timeline.rows, timeline.placements);
  await dbUpsertTimelineRow(ctx.projectId, row);
  if (isCrdtSyncEnabled()) setTimelineDocRow(ctx.projectId, row.id, row);
}

async function applyCanvasNodes(action: CanvasAddNodes, ctx: ApplyContext, result: ApplyResult): Promise<void> {
  // A node without a canvas is on no board: "added" would not be true.
  if (!ctx.canvasId) throw new Error('Canvas nodes need a canvas to go on.');
  const { projectId, canvasId } = ctx;
  const origin = ctx.origin ?? { x: 0, y: 0 };
  const crdt = isCrdtSyncEnabled();
  const writer = createCanvasWriter(projectId, canvasId, crdt);
  // Reading the canvas seeds a document never written from its records, so the new nodes do not hide the others.
  if (crdt) await writer.load();

  const created: LocalCanvasNode[] = action.nodes.map((node, i) => ({
    id: makeId('node'),
    projectId,
    canvasId,
    type: node.type,
    position: { x: origin.x + (i % 4) * GRID_X, y: origin.y + Math.floor(i / 4) * GRID_Y },
    data: { label: node.label, description: node.description, comment: node.comment, group: node.group },
  }));
  const edges: LocalCanvasEdge[] = action.edges.map((edge) => ({
    id: makeId('edge'),
    projectId,
    canvasId,
    source: created[edge.from].id,
    target: created[edge.to].id,
    label: edge.label,
    // A dotted line stays dotted, as the board keeps it.
    style: edge.style ?? 'solid',
    color: edge.color,
    arrow: true,
  }));
  for (const link of action.links ?? []) {
    const existing = ctx.existingNodes?.[link.existingNode];
    if (!existing) continue;
    edges.push({ id: makeId('edge'), projectId, canvasId, source: created[link.newNode].id, target: existing.id, label: link.label });
  }

  const layout = created.length ? await currentSmartLayout() : null;
  const placed = created.length && layout
    ? layout({
        nodes: created.map((n) => ({ id: n.id, type: n.type, position: n.position, label: String(n.data.label), description: String(n.data.description), group: n.data.group as string | undefined })),
        edges: edges.map((e) => ({ id: e.id, source: e.source, target: e.target })),
        scenes: [],
        strategy: 'auto',
      })
    : null;
  if (placed?.length) {
    // The group stays centred where it was placed.
    const mean = placed.reduce((sum, p) => ({ x: sum.x + p.position.x / placed.length, y: sum.y + p.position.y / placed.length }), { x: 0, y: 0 });
    const moved = new Map(placed.map(({ id, position }) => [id, { x: position.x - mean.x + origin.x, y: position.y - mean.y + origin.y }]));
    for (const node of created) node.position = moved.get(node.id) ?? node.position;
  }
  // Each node written once at its place, and with CRDT sync on one document update for all.
  await writer.applyLayout({ positions: [], newNodes: created, removedEdgeIds: [], newEdges: edges });
  result.nodeIds = created.map((n) => n.id);
  result.edgeIds = edges.map((e) => e.id);
}

/** Only after the writer accepted the action's preview. */
export async function applyAiAction(action: AiAction, ctx: ApplyContext): Promise<ApplyResult> {
  const result: ApplyResult = { batchId: ctx.batchId ?? makeId('aibatch'), nodeIds: [], edgeIds: [], rerouteIds: [] };
  switch (action.type) {
    case 'memory.update':
      await applyMemory(action, ctx);
      break;
    case 'codex.suggest_card':
      await applyCodexCard(action, ctx);
      break;
    case 'planning.suggest_beat':
      await applyPlanningBeat(action, ctx);
      break;
    case 'canvas.add_nodes':
      await applyCanvasNodes(action, ctx, result);
      break;
    default:
      // Text, comments, reviews, relayouts and reroutes are the caller's to carry out.
      break;
  }
  return result;
}
