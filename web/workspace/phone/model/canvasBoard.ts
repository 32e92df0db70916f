// The phone canvas: node kinds, new nodes and links, and the first view.
import { makeId } from '../../../data/ids';
import type { LocalCanvasEdge, LocalCanvasNode } from '../../../data/functions/types';

export type NodeKind = 'idea' | 'character' | 'question' | 'scene';
export const NODE_KINDS: readonly NodeKind[] = ['idea', 'character', 'question', 'scene'];

export const KIND_LOOK: Record<NodeKind, { label: string; icon: string; color: string }> = {
  idea: { label: 'Idea', icon: 'spark', color: 'var(--qs-gold)' },
  character: { label: 'Character', icon: 'user', color: 'var(--qs-blue)' },
  question: { label: 'Question', icon: 'quote', color: 'var(--qs-rust-alt)' },
  scene: { label: 'Scene', icon: 'editor', color: 'var(--qs-sage-alt)' },
};

export const NODE_WIDTH = 150;
export const NODE_HEIGHT = 90;
export const MIN_SCALE = 0.5;
export const MAX_SCALE = 1.8;

export function nodeKind(type: string): NodeKind {
  return (NODE_KINDS as readonly string[]).includes(type) ? (type as NodeKind) : 'idea';
}

/**
 * A new node's record. Ids carry a random part: the brainstorm adds several
 * nodes in one go, and a time-only id would let one overwrite the other.
 */
export function newCanvasNode(projectId: string, canvasId: string, kind: NodeKind, label: string, at: { x: number; y: number }): LocalCanvasNode {
  return { id: makeId('cn'), projectId, canvasId, type: kind, position: { x: Math.round(at.x), y: Math.round(at.y) }, data: { label, description: '' } };
}

export function newCanvasLink(projectId: string, canvasId: string, source: string, target: string): LocalCanvasEdge {
  return { id: makeId('ce'), projectId, canvasId, source, target, label: '' };
}

export function linked(edges: readonly LocalCanvasEdge[], a: string, b: string): boolean {
  return edges.some((e) => (e.source === a && e.target === b) || (e.source === b && e.target === a));
}

/** Brainstormed ideas laid two per row, 180 px apart across and 90 down. */
export function ideaPositions(count: number, origin: { x: number; y: number }): { x: number; y: number }[] {
  return Array.from({ length: count }, (_, i) => ({ x: origin.x + (i % 2) * 180, y: origin.y + Math.floor(i / 2) * 90 }));
}

export interface View {
  x: number;
  y: number;
  scale: number;
}

export const clampScale = (scale: number) => Math.min(MAX_SCALE, Math.max(MIN_SCALE, scale));

/** Fits the nodes into the window; an empty board keeps the plain view. */
export function fitView(nodes: readonly LocalCanvasNode[], width: number, height: number): View {
  if (nodes.length === 0) return { x: 0, y: 0, scale: 1 };
  const xs = nodes.map((n) => n.position.x);
  const ys = nodes.map((n) => n.position.y);
  const right = Math.max(...nodes.map((n) => n.position.x + (n.data.width ?? NODE_WIDTH)));
  const bottom = Math.max(...ys) + NODE_HEIGHT;
  const left = Math.min(...xs);
  const top = Math.min(...ys);
  const boxW = Math.max(1, right - left);
  const boxH = Math.max(1, bottom - top);
  const scale = Math.max(MIN_SCALE, Math.min(1, Math.min(width / boxW, (height - 140) / boxH) * 0.85));
  const centreX = (left + right) / 2;
  const centreY = (top + bottom) / 2;
  return { scale, x: width / 2 - centreX * scale, y: 140 + (height - 140) / 2 - centreY * scale };
}

/** The board point under a point of the view. */
export function boardPoint(view: View, px: number, py: number): { x: number; y: number } {
  return { x: (px - view.x) / view.scale, y: (py - view.y) / view.scale };
}

export interface Point {
  x: number;
  y: number;
}

const distance = (a: Point, b: Point) => Math.hypot(b.x - a.x, b.y - a.y);
const midpoint = (a: Point, b: Point): Point => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });

/**
 * Two fingers on the board, in view coordinates: the scale follows the
 * fingers' distance against where they started (held within the limits), and
 * the board point that lay between them stays between them, so the pinch
 * zooms around the fingers and moving both pans.
 */
export function pinchView(start: View, from: readonly [Point, Point], to: readonly [Point, Point]): View {
  const startDistance = distance(from[0], from[1]);
  if (startDistance < 1) return start;
  const scale = clampScale((start.scale * distance(to[0], to[1])) / startDistance);
  const before = midpoint(from[0], from[1]);
  const anchor = boardPoint(start, before.x, before.y);
  const now = midpoint(to[0], to[1]);
  return { scale, x: now.x - anchor.x * scale, y: now.y - anchor.y * scale };
}
