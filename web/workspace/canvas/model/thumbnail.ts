// The picker card's small drawing of a canvas: one dot per node, one line per edge.
import type { LocalCanvasEdge, LocalCanvasNode } from '../../../data/functions';

export const THUMB_INSET = 14;
export const THUMB_WIDTH = 236;
export const THUMB_HEIGHT = 128;

export interface ThumbnailDrawing {
  dots: { id: string; x: number; y: number }[];
  lines: { id: string; x1: number; y1: number; x2: number; y2: number }[];
}

export function thumbnailDrawing(nodes: readonly Pick<LocalCanvasNode, 'id' | 'position'>[], edges: readonly Pick<LocalCanvasEdge, 'id' | 'source' | 'target'>[]): ThumbnailDrawing {
  if (nodes.length === 0) return { dots: [], lines: [] };
  const xs = nodes.map((n) => n.position.x);
  const ys = nodes.map((n) => n.position.y);
  const minX = Math.min(...xs);
  const minY = Math.min(...ys);
  const spanX = Math.max(...xs) - minX || 1;
  const spanY = Math.max(...ys) - minY || 1;
  const at = new Map(
    nodes.map((n) => [n.id, { x: THUMB_INSET + ((n.position.x - minX) / spanX) * THUMB_WIDTH, y: THUMB_INSET + ((n.position.y - minY) / spanY) * THUMB_HEIGHT }]),
  );
  const dots = nodes.map((n) => ({ id: n.id, ...at.get(n.id)! }));
  const lines = edges.flatMap((e) => {
    const a = at.get(e.source);
    const b = at.get(e.target);
    return a && b ? [{ id: e.id, x1: a.x, y1: a.y, x2: b.x, y2: b.y }] : [];
  });
  return { dots, lines };
}
