// The smart layout of a canvas: pure functions over nodes, edges and the
// project's scenes. The one piece of state is the layout profile, which
// scales every distance for a narrow window.
import dagre from '@dagrejs/dagre';

export interface LayoutPosition {
  x: number;
  y: number;
}

export interface LayoutNode {
  id: string;
  type?: string;
  position: LayoutPosition;
  data?: { sceneId?: unknown; hubCandidate?: unknown; group?: unknown; [field: string]: unknown };
}

export interface LayoutEdge {
  id: string;
  source: string;
  target: string;
  label?: unknown;
}

export interface LayoutScene {
  id: string;
  act?: number | null;
}

export type LayoutProfile = 'desktop' | 'mobile';
export type LayoutStrategy = 'story-flow' | 'hub' | 'cluster';

export interface LayoutMetrics {
  NODE_W: number;
  NODE_H: number;
  H_GAP: number;
  V_GAP: number;
  ACT_GAP: number;
  CLUSTER_GAP: number;
  MIN_EDGE_GAP: number;
}

const PROFILES: Readonly<Record<LayoutProfile, LayoutMetrics>> = {
  desktop: { NODE_W: 280, NODE_H: 90, H_GAP: 140, V_GAP: 160, ACT_GAP: 120, CLUSTER_GAP: 200, MIN_EDGE_GAP: 120 },
  mobile: { NODE_W: 240, NODE_H: 80, H_GAP: 80, V_GAP: 100, ACT_GAP: 80, CLUSTER_GAP: 120, MIN_EDGE_GAP: 80 },
};

export const { NODE_W, NODE_H, H_GAP, V_GAP, ACT_GAP, CLUSTER_GAP, MIN_EDGE_GAP } = PROFILES.desktop;

/** The hub circle never shrinks below this radius. */
const MIN_HUB_RADIUS: Readonly<Record<LayoutProfile, number>> = { desktop: 320, mobile: 200 };
/** Stacked nodes of one column sit this much further apart than their height. */
const STACK_GAP = 24;
const UNKNOWN_SCENE_KEY = 9999;
const UNPLACED_ROW_Y = 2000;

let profile: LayoutProfile = 'desktop';

export function detectLayoutProfile(width: number = typeof window === 'undefined' ? 1024 : window.innerWidth): LayoutProfile {
  return width <= 767 ? 'mobile' : 'desktop';
}

export function setLayoutProfile(next: LayoutProfile): void {
  profile = next;
}

export function layoutMetrics(): LayoutMetrics {
  return { ...PROFILES[profile] };
}

/** A small offset from the id, so nodes never sit on a perfect grid and the same id always lands the same way. */
export function organicJitter(id: string): LayoutPosition {
  let h = 0;
  for (let i = 0; i < id.length; i += 1) h = (Math.imul(h, 31) + id.charCodeAt(i)) | 0;
  h = Math.abs(h);
  // An unsigned shift: for h = 2^31 (the absolute value of the smallest
  // integer) an arithmetic one turns negative; for every other h both agree.
  return { x: (h % 31) - 15, y: ((h >>> 5) % 31) - 15 };
}

function jittered(id: string, x: number, y: number): LayoutPosition {
  const offset = organicJitter(id);
  return { x: x + offset.x, y: y + offset.y };
}

function degrees(edges: readonly LayoutEdge[]): Map<string, number> {
  const degree = new Map<string, number>();
  for (const edge of edges) {
    degree.set(edge.source, (degree.get(edge.source) ?? 0) + 1);
    degree.set(edge.target, (degree.get(edge.target) ?? 0) + 1);
  }
  return degree;
}

function neighbours(edges: readonly LayoutEdge[]): Map<string, Set<string>> {
  const around = new Map<string, Set<string>>();
  const add = (from: string, to: string) => {
    let set = around.get(from);
    if (!set) around.set(from, (set = new Set()));
    set.add(to);
  };
  for (const edge of edges) {
    add(edge.source, edge.target);
    add(edge.target, edge.source);
  }
  return around;
}

export function pickLayoutStrategy(nodes: readonly LayoutNode[], edges: readonly LayoutEdge[], _scenes: readonly LayoutScene[] = []): LayoutStrategy {
  if (nodes.length === 0) return 'cluster';
  const scenes = nodes.filter((node) => node.type === 'scene').length;
  if (scenes / nodes.length >= 0.4) return 'story-flow';
  const degree = degrees(edges);
  const first = nodes.find((node) => node.data?.hubCandidate === true || (degree.get(node.id) ?? 0) >= 3);
  return first && (degree.get(first.id) ?? 0) >= 3 ? 'hub' : 'cluster';
}

type Placement = Map<string, LayoutPosition>;

function storyFlow(nodes: readonly LayoutNode[], edges: readonly LayoutEdge[], scenes: readonly LayoutScene[], m: LayoutMetrics): Placement {
  const placed: Placement = new Map();
  const around = neighbours(edges);
  const sceneKeys = new Map(scenes.map((scene, index) => [scene.id, (scene.act ?? 1) * 1000 + index]));
  const keyOf = (node: LayoutNode) => (typeof node.data?.sceneId === 'string' ? sceneKeys.get(node.data.sceneId) : undefined);

  const sceneNodes = nodes.filter((node) => node.type === 'scene');
  const ordered = sceneNodes
    .map((node, index) => ({ node, index, key: keyOf(node) ?? UNKNOWN_SCENE_KEY }))
    .sort((a, b) => a.key - b.key || a.index - b.index);
  const columns = new Map<string, number>();
  let x = 0;
  let previousAct: number | undefined;
  for (const { node } of ordered) {
    const key = keyOf(node);
    const act = key === undefined ? 1 : Math.floor(key / 1000);
    if (previousAct !== undefined && previousAct !== act) x += m.ACT_GAP;
    placed.set(node.id, jittered(node.id, x, 0));
    columns.set(node.id, x);
    previousAct = act;
    x += m.NODE_W + m.H_GAP;
  }

  const meanSceneColumn = (node: LayoutNode): number | undefined => {
    const xs = [...(around.get(node.id) ?? [])].flatMap((id) => (columns.has(id) ? [columns.get(id)!] : []));
    return xs.length ? xs.reduce((sum, value) => sum + value, 0) / xs.length : undefined;
  };
  const stackRow = (list: readonly LayoutNode[], lonelyX: (k: number) => number, rowY: (n: number) => number) => {
    const buckets = new Map<number, number>();
    list.forEach((node, k) => {
      const columnX = meanSceneColumn(node) ?? lonelyX(k);
      const bucket = Math.round(columnX / 20);
      const n = buckets.get(bucket) ?? 0;
      buckets.set(bucket, n + 1);
      placed.set(node.id, jittered(node.id, columnX, rowY(n)));
    });
  };
  stackRow(
    nodes.filter((node) => node.type === 'character'),
    (k) => -(m.NODE_W + m.H_GAP) * (k + 1),
    (n) => -m.NODE_H - m.V_GAP - n * (m.NODE_H + STACK_GAP),
  );
  stackRow(
    nodes.filter((node) => node.type === 'idea' || node.type === 'question'),
    (k) => k * (m.NODE_W + m.H_GAP),
    (n) => m.NODE_H + m.V_GAP + n * (m.NODE_H + STACK_GAP),
  );

  const rest = nodes.filter((node) => !['scene', 'character', 'idea', 'question'].includes(node.type ?? ''));
  const perRow = Math.max(3, Math.ceil(Math.sqrt(Math.max(1, rest.length))));
  const top = m.NODE_H + m.V_GAP + m.NODE_H + 2 * m.V_GAP;
  rest.forEach((node, k) => {
    placed.set(node.id, jittered(node.id, (k % perRow) * (m.NODE_W + m.H_GAP), top + Math.floor(k / perRow) * (m.NODE_H + m.V_GAP)));
  });
  return placed;
}

function hub(nodes: readonly LayoutNode[], edges: readonly LayoutEdge[], m: LayoutMetrics): Placement {
  const placed: Placement = new Map();
  const degree = degrees(edges);
  let centre = nodes.find((node) => Boolean(node.data?.hubCandidate));
  if (!centre) {
    for (const node of nodes) if (!centre || (degree.get(node.id) ?? 0) > (degree.get(centre.id) ?? 0)) centre = node;
  }
  if (!centre) return placed;
  const others = nodes.filter((node) => node !== centre);
  const count = others.length;
  const radius = Math.max(MIN_HUB_RADIUS[profile], count * (m.H_GAP / 2 + 20));
  placed.set(centre.id, jittered(centre.id, 0, 0));
  others.forEach((node, k) => {
    const angle = (2 * Math.PI * k) / Math.max(1, count) - Math.PI / 2;
    placed.set(node.id, jittered(node.id, Math.cos(angle) * radius, Math.sin(angle) * radius));
  });
  return placed;
}

function groupName(node: LayoutNode): string {
  const group = node.data?.group;
  if (typeof group === 'string' && group !== '') return group;
  return node.type || 'other';
}

/** Connected components over the undirected edges, by a stack from each unvisited node in order. */
function components(members: readonly LayoutNode[], inner: readonly LayoutEdge[]): LayoutNode[][] {
  const byId = new Map(members.map((node) => [node.id, node]));
  const around = neighbours(inner);
  const visited = new Set<string>();
  const found: LayoutNode[][] = [];
  for (const start of members) {
    if (visited.has(start.id)) continue;
    const component: LayoutNode[] = [];
    const stack = [start.id];
    while (stack.length) {
      const id = stack.pop()!;
      if (visited.has(id)) continue;
      visited.add(id);
      component.push(byId.get(id)!);
      for (const next of around.get(id) ?? []) if (!visited.has(next)) stack.push(next);
    }
    found.push(component);
  }
  return found;
}

function cluster(nodes: readonly LayoutNode[], edges: readonly LayoutEdge[], m: LayoutMetrics): Placement {
  const placed: Placement = new Map();
  const groups = new Map<string, LayoutNode[]>();
  for (const node of nodes) {
    const name = groupName(node);
    const list = groups.get(name);
    if (list) list.push(node);
    else groups.set(name, [node]);
  }
  let x = 0;
  for (const members of groups.values()) {
    const ids = new Set(members.map((node) => node.id));
    const inner = edges.filter((edge) => ids.has(edge.source) && ids.has(edge.target));
    let y = 0;
    let width = m.NODE_W;
    for (const component of components(members, inner)) {
      if (component.length === 1) {
        placed.set(component[0].id, jittered(component[0].id, x, y));
        y += m.NODE_H + m.V_GAP;
        continue;
      }
      const inComponent = new Set(component.map((node) => node.id));
      const graph = new dagre.graphlib.Graph();
      graph.setGraph({ rankdir: 'TB', nodesep: m.H_GAP, ranksep: m.V_GAP });
      graph.setDefaultEdgeLabel(() => ({}));
      for (const node of component) graph.setNode(node.id, { width: m.NODE_W, height: m.NODE_H });
      for (const edge of inner) if (inComponent.has(edge.source) && inComponent.has(edge.target)) graph.setEdge(edge.source, edge.target);
      dagre.layout(graph);
      const boxes = component.map((node) => {
        const laid = graph.node(node.id);
        return { id: node.id, left: laid.x - laid.width / 2, top: laid.y - laid.height / 2, right: laid.x + laid.width / 2, bottom: laid.y + laid.height / 2 };
      });
      const minX = Math.min(...boxes.map((box) => box.left));
      const minY = Math.min(...boxes.map((box) => box.top));
      const maxX = Math.max(...boxes.map((box) => box.right));
      const maxY = Math.max(...boxes.map((box) => box.bottom));
      for (const box of boxes) placed.set(box.id, jittered(box.id, x + (box.left - minX), y + (box.top - minY)));
      width = Math.max(width, maxX - minX);
      y += maxY - minY + m.V_GAP;
    }
    x += width + m.CLUSTER_GAP;
  }
  let unplaced = 0;
  for (const node of nodes) {
    if (placed.has(node.id)) continue;
    placed.set(node.id, jittered(node.id, unplaced * (m.NODE_W + m.H_GAP), UNPLACED_ROW_Y));
    unplaced += 1;
  }
  return placed;
}

/** The nodes in input order, each a new object with its new position. */
export function buildSmartLayout<T extends LayoutNode>(
  nodes: readonly T[],
  edges: readonly LayoutEdge[],
  scenes: readonly LayoutScene[] = [],
  strategy: 'auto' | LayoutStrategy | string = 'auto',
): T[] {
  if (nodes.length === 0) return nodes as T[];
  const chosen = strategy === 'auto' || !strategy ? pickLayoutStrategy(nodes, edges, scenes) : strategy;
  const m = layoutMetrics();
  const placed =
    chosen === 'story-flow' ? storyFlow(nodes, edges, scenes, m) : chosen === 'hub' ? hub(nodes, edges, m) : cluster(nodes, edges, m);
  return nodes.map((node) => ({ ...node, position: placed.get(node.id) ?? { ...node.position } }));
}

export const REROUTE_TYPE = 'reroute';
const REROUTE_PREFIX = 'reroute-';

export function rerouteIdFor(targetId: string): string {
  return REROUTE_PREFIX + targetId;
}

function mean(points: readonly LayoutPosition[]): LayoutPosition {
  if (points.length === 0) return { x: 0, y: 0 };
  return { x: points.reduce((s, p) => s + p.x, 0) / points.length, y: points.reduce((s, p) => s + p.y, 0) / points.length };
}

/**
 * Routes every target with three or more incoming edges through a reroute
 * node between its sources and itself. Running it again changes nothing: a
 * reroute node is never routed into, and a target that already has its
 * reroute node gets new incoming edges joined to that node instead of a second
 * one (which is also moved back between its sources and the target).
 */
export function insertRerouteNodes<N extends LayoutNode, E extends LayoutEdge>(
  nodes: readonly N[],
  edges: readonly E[],
): { nodes: N[]; edges: E[] } {
  const byId = new Map(nodes.map((node) => [node.id, node]));
  const positionOf = (id: string) => byId.get(id)?.position ?? { x: 0, y: 0 };
  const incoming = new Map<string, E[]>();
  for (const edge of edges) {
    const list = incoming.get(edge.target);
    if (list) list.push(edge);
    else incoming.set(edge.target, [edge]);
  }
  const replaced = new Set<E>();
  const added: E[] = [];
  const newNodes: N[] = [];
  const moved = new Map<string, LayoutPosition>();
  for (const [target, list] of incoming) {
    if (byId.get(target)?.type === REROUTE_TYPE) continue;
    const rerouteId = rerouteIdFor(target);
    const existing = byId.get(rerouteId)?.type === REROUTE_TYPE;
    if (!existing && list.length <= 2) continue;
    const direct = list.filter((edge) => edge.source !== rerouteId);
    for (const edge of direct) {
      replaced.add(edge);
      added.push({ ...edge, id: `${edge.id}-a`, target: rerouteId });
    }
    const throughReroute = [...(incoming.get(rerouteId) ?? []), ...direct];
    const s = mean(throughReroute.map((edge) => positionOf(edge.source)));
    const t = positionOf(target);
    const midpoint = { x: (s.x + t.x) / 2, y: (s.y + t.y) / 2 };
    if (existing) {
      moved.set(rerouteId, midpoint);
      continue;
    }
    newNodes.push({ id: rerouteId, type: REROUTE_TYPE, position: midpoint, data: { label: '', description: '' } } as unknown as N);
    added.push({ id: `${rerouteId}-out`, source: rerouteId, target, label: '' } as unknown as E);
  }
  const laidNodes = nodes.map((node) => (moved.has(node.id) ? { ...node, position: moved.get(node.id)! } : node));
  return { nodes: [...laidNodes, ...newNodes], edges: [...edges.filter((edge) => !replaced.has(edge)), ...added] };
}
