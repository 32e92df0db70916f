// Shapes, borders, palettes and line styles of nodes and edges, and the
// board's look when the theme brings none.

export const NODE_SHAPES = ['rectangle', 'rounded', 'diamond', 'ellipse', 'parallelogram', 'hexagon'] as const;
export type NodeShape = (typeof NODE_SHAPES)[number];

interface ShapeStyle {
  borderRadius?: string;
  clipPath?: string;
}

export const SHAPE_STYLES: Readonly<Record<NodeShape, ShapeStyle>> = {
  rectangle: {},
  rounded: { borderRadius: 'var(--qs-canvas-node-radius, 20px)' },
  diamond: { clipPath: 'polygon(50% 0%, 100% 50%, 50% 100%, 0% 50%)' },
  ellipse: { borderRadius: '50%' },
  parallelogram: { clipPath: 'polygon(15% 0%, 100% 0%, 85% 100%, 0% 100%)' },
  hexagon: { clipPath: 'polygon(25% 0%, 75% 0%, 100% 50%, 75% 100%, 25% 100%, 0% 50%)' },
};

/** These shapes need room inside: their style goes on an inner wrapper instead of the card. */
export const CLIPPED_SHAPES: ReadonlySet<NodeShape> = new Set(['diamond', 'ellipse', 'parallelogram', 'hexagon']);

export const BORDER_STYLES = ['solid', 'dashed'] as const;
export type BorderStyle = (typeof BORDER_STYLES)[number];

export const NODE_PALETTE = ['#7c6fcd', '#4a7c6f', '#47658f', '#8b503b', '#8f7a36', '#6f4a7c', '#3b7c6f', '#7c3b4a'] as const;

export const EDGE_LINE_STYLES = ['solid', 'dashed', 'dotted'] as const;
export type EdgeLineStyle = (typeof EDGE_LINE_STYLES)[number];

export const EDGE_DASH: Readonly<Record<EdgeLineStyle, string | undefined>> = { solid: undefined, dashed: '6 4', dotted: '1 4' };

export const EDGE_COLOURS = [
  { key: 'colorGold', value: 'var(--qs-gold)' },
  { key: 'colorSage', value: 'var(--qs-sage)' },
  { key: 'colorRust', value: 'var(--qs-rust)' },
  { key: 'colorBlue', value: 'var(--qs-accent-blue)' },
  { key: 'colorMuted', value: 'var(--qs-muted)' },
  { key: 'colorDefault', value: 'var(--qs-text)' },
] as const;

export const DEFAULT_EDGE_COLOUR = 'var(--qs-gold)';

export interface CanvasLook {
  edge: { style: string; width: number; color: string; dash: string };
  node: { radius: string; borderWidth: string; fill: string };
  grid: { color: string; gap: number; variant: string };
}

export const defaultCanvasTheme: CanvasLook = {
  edge: { style: 'solid', width: 2, color: 'var(--qs-gold)', dash: '' },
  node: { radius: '10px', borderWidth: '1px', fill: 'var(--qs-canvas-node-bg)' },
  grid: { color: 'var(--qs-border-08)', gap: 20, variant: 'dots' },
};

/** The look's dash: its style's, else its own dash text, else none. */
export function lookDash(look: CanvasLook): string | undefined {
  if (look.edge.style === 'dashed') return EDGE_DASH.dashed;
  if (look.edge.style === 'dotted') return EDGE_DASH.dotted;
  return look.edge.dash.trim() ? look.edge.dash : undefined;
}

/** The board library's edge types a writer can choose in Settings. */
export const EDGE_TYPES = ['default', 'straight', 'step', 'smoothstep', 'simplebezier'] as const;
export const EDGE_TYPE_KEY = 'quillstead:canvasEdgeType';
export const EDGE_TYPE_EVENT = 'canvasEdgeTypeChanged';

export function normaliseEdgeType(value: unknown): string {
  return typeof value === 'string' && (EDGE_TYPES as readonly string[]).includes(value) ? value : 'default';
}

export function readEdgeType(): string {
  try {
    return normaliseEdgeType(localStorage.getItem(EDGE_TYPE_KEY));
  } catch {
    return 'default';
  }
}
