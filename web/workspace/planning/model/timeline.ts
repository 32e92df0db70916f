// Timeline rules that need no screen: new rows, where a dropped or aligned
// card goes, and the geometry of cards and tracks.
import { TIMELINE_DEFAULT_SPAN } from '@/data/functions/timeline';
import type { TimelinePlacement, TimelineRow } from '@/data/functions/types';

export const UNIT_PX = 32;
export const ROW_COLORS = ['#d4a847', '#5b8def', '#7bc67e', '#e07a5f', '#9b8cce', '#4fb6c1'] as const;
export const DEFAULT_ROW_COLOR = '#6366f1';

const HEX_COLOR = /^#(?:[0-9a-f]{3}|[0-9a-f]{4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;

/** A colour from a stored or synchronised record is used only when it is a plain hex colour. */
export function safeColor(value: unknown, fallback: string): string {
  return typeof value === 'string' && HEX_COLOR.test(value) ? value : fallback;
}

function randomBase36(length: number): string {
  let out = '';
  while (out.length < length) out += Math.random().toString(36).slice(2);
  return out.slice(0, length);
}

export function makeRowId(now: number = Date.now()): string {
  return `tl-${now.toString(36)}-${randomBase36(3)}`;
}

/** The row "+ New Timeline" adds after the existing ones. */
export function newRow(projectId: string, existing: readonly TimelineRow[], name: (n: number) => string, id: string = makeRowId()): TimelineRow {
  const count = existing.length;
  return { id, projectId, name: name(count + 1), color: ROW_COLORS[count % ROW_COLORS.length], order: count };
}

export function spanOf(placement: Pick<TimelinePlacement, 'span'> | undefined): number {
  const span = placement?.span;
  return typeof span === 'number' && span >= 1 ? span : TIMELINE_DEFAULT_SPAN;
}

export function offsetOf(placement: Pick<TimelinePlacement, 'offset'> | undefined): number {
  const offset = placement?.offset;
  return typeof offset === 'number' && offset >= 0 ? offset : 0;
}

const endOf = (p: TimelinePlacement) => offsetOf(p) + spanOf(p);

/** The offset just after the row's other cards, where a dropped card lands. */
export function endOfRow(placements: readonly TimelinePlacement[], rowId: string, sceneId: string): number {
  return placements.filter((p) => p.rowId === rowId && p.sceneId !== sceneId).reduce((end, p) => Math.max(end, endOf(p)), 0);
}

export type AlignChoice = 'start' | 'afterPrevious' | 'matchOther' | 'free';

/**
 * The offset an align choice gives the card, or null when it moves nothing
 * (the free choice, or no card on another row to match).
 */
export function alignedOffset(choice: AlignChoice, card: TimelinePlacement, placements: readonly TimelinePlacement[]): number | null {
  if (choice === 'start') return 0;
  if (choice === 'free') return null;
  if (choice === 'matchOther') {
    const other = placements.find((p) => p.rowId !== card.rowId && p.sceneId !== card.sceneId);
    return other ? offsetOf(other) : null;
  }
  const own = offsetOf(card);
  const previous = placements
    .filter((p) => p.rowId === card.rowId && p.sceneId !== card.sceneId && offsetOf(p) <= own)
    .sort((a, b) => offsetOf(b) - offsetOf(a))[0];
  return previous ? endOf(previous) : 0;
}

/** Whole units a pointer moved: the start value plus the rounded distance, never below `min`. */
export function unitsAfterDrag(startValue: number, dx: number, min: number): number {
  return Math.max(min, startValue + Math.round(dx / UNIT_PX));
}

export function cardLeftPx(offset: number): number {
  return offset * UNIT_PX + 3;
}

export function cardWidthPx(span: number): number {
  return span * UNIT_PX;
}

export function trackWidthPx(placements: readonly Pick<TimelinePlacement, 'offset' | 'span'>[]): number {
  const furthest = placements.reduce((max, p) => Math.max(max, offsetOf(p) * UNIT_PX + spanOf(p) * UNIT_PX + 24), 0);
  return Math.max(400, furthest);
}

/** The tallest measured card (80 until measured, at least 48) plus the track's padding; an empty track is as low as a card may be. */
export function trackMinHeightPx(measured: readonly (number | undefined)[]): number {
  const MIN_CARD = 48;
  return measured.reduce<number>((max, h) => Math.max(max, Math.max(MIN_CARD, h ?? 80)), MIN_CARD) + 16;
}

/** A drag turns into a move to another row when it is mostly vertical before any sideways move began. */
export function isRowDrag(dx: number, dy: number): boolean {
  return Math.abs(dy) > 16 && Math.abs(dy) > 1.2 * Math.abs(dx);
}

export const HORIZONTAL_DRAG_START_PX = 6;

/**
 * Rows first by order; placements whose row is not among the rows are
 * dropped, so their scenes show as unassigned instead of on no lane.
 */
export function tidyTimeline(rows: readonly TimelineRow[], placements: readonly TimelinePlacement[]) {
  const sorted = [...rows].sort((a, b) => a.order - b.order);
  const known = new Set(sorted.map((r) => r.id));
  return { rows: sorted, placements: placements.filter((p) => known.has(p.rowId)) };
}
