// Nodes and edges reach the board from storage, from other devices through
// the canvas document and from imports: each field is checked before it is
// drawn. A picture must be a raster data URL, a colour a hex value or one of
// the theme's own properties.
import type { CanvasNodeData, LocalCanvasEdge, LocalCanvasNode } from '../../../data/functions';
import { isCanvasNodeType } from './nodeMeta';
import { BORDER_STYLES, EDGE_LINE_STYLES, NODE_SHAPES, type EdgeLineStyle } from './styles';

const HEX_COLOUR = /^#(?:[0-9a-f]{3}|[0-9a-f]{4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
const THEME_COLOUR = /^var\(--qs-[a-z0-9-]+\)$/;
const RASTER_DATA_URL = /^data:image\/(?:png|jpeg|gif|webp);base64,[A-Za-z0-9+/]+={0,2}$/;
/** Sizes past this are not a card a writer made. */
const MAX_NODE_SIDE = 4000;
const MAX_TEXT = 20_000;

export function isSafeColour(value: unknown): value is string {
  return typeof value === 'string' && (HEX_COLOUR.test(value) || THEME_COLOUR.test(value));
}

export function isSafeImageUrl(value: unknown): value is string {
  return typeof value === 'string' && RASTER_DATA_URL.test(value);
}

const text = (value: unknown): string => (typeof value === 'string' ? value.slice(0, MAX_TEXT) : '');
const optionalText = (value: unknown): string | undefined => (typeof value === 'string' && value !== '' ? value.slice(0, MAX_TEXT) : undefined);
const size = (value: unknown): number | undefined =>
  typeof value === 'number' && Number.isFinite(value) && value > 0 ? Math.min(value, MAX_NODE_SIDE) : undefined;
const oneOf = <T extends string>(list: readonly T[], value: unknown): T | undefined =>
  typeof value === 'string' && (list as readonly string[]).includes(value) ? (value as T) : undefined;

function customFields(value: unknown): { key: string; value: string }[] | undefined {
  if (!Array.isArray(value)) return undefined;
  return value.flatMap((field) =>
    field && typeof field === 'object' && typeof field.key === 'string' ? [{ key: text(field.key), value: text(field.value) }] : [],
  );
}

/** The node data fields the board draws and stores, each checked; anything else is left out. */
export function sanitizeNodeData(data: unknown): CanvasNodeData {
  const raw = (data && typeof data === 'object' && !Array.isArray(data) ? data : {}) as Record<string, unknown>;
  const clean: CanvasNodeData = { label: text(raw.label), description: text(raw.description) };
  const fields: Record<string, unknown> = {
    codexId: optionalText(raw.codexId),
    sceneId: optionalText(raw.sceneId),
    color: isSafeColour(raw.color) ? raw.color : undefined,
    customFields: customFields(raw.customFields),
    width: size(raw.width),
    height: size(raw.height),
    comment: optionalText(raw.comment),
    group: optionalText(raw.group),
    imageUrl: isSafeImageUrl(raw.imageUrl) ? raw.imageUrl : undefined,
    shape: oneOf(NODE_SHAPES, raw.shape),
    borderStyle: oneOf(BORDER_STYLES, raw.borderStyle),
    borderColor: isSafeColour(raw.borderColor) ? raw.borderColor : undefined,
  };
  for (const [key, value] of Object.entries(fields)) if (value !== undefined) clean[key] = value;
  return clean;
}

const finite = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export function sanitizeNode(node: LocalCanvasNode): LocalCanvasNode {
  return {
    ...node,
    type: isCanvasNodeType(node.type) ? node.type : 'idea',
    position: { x: finite(node.position?.x), y: finite(node.position?.y) },
    data: sanitizeNodeData(node.data),
  };
}

export function sanitizeEdge(edge: LocalCanvasEdge): LocalCanvasEdge {
  const style = oneOf<EdgeLineStyle>(EDGE_LINE_STYLES, edge.style);
  const clean: LocalCanvasEdge = { id: edge.id, projectId: edge.projectId, canvasId: edge.canvasId, source: edge.source, target: edge.target, label: text(edge.label) };
  if (style) clean.style = style;
  if (isSafeColour(edge.color)) clean.color = edge.color;
  if (edge.arrow === false) clean.arrow = false;
  if (typeof edge.sourceHandle === 'string') clean.sourceHandle = edge.sourceHandle;
  if (typeof edge.targetHandle === 'string') clean.targetHandle = edge.targetHandle;
  return clean;
}
