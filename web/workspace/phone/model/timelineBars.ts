// Timeline bars on the phone: a bar moves or grows only as far as the next
// bar of its thread, so no two bars of a thread ever overlap.
import type { TimelinePlacement } from '../../../data/functions/types';

export const STEP_PX = 22;
export const GUTTER_PX = 96;
export const ROW_PX = 64;
export const MIN_STEPS = 32;
export const THREAD_COLOURS = ['var(--qs-gold)', 'var(--qs-blue)', 'var(--qs-sage-alt)', 'var(--qs-rust-alt)'] as const;

export function trackSteps(placements: readonly TimelinePlacement[]): number {
  const furthest = placements.reduce((end, p) => Math.max(end, p.offset + p.span), 0);
  return Math.max(MIN_STEPS, furthest + 2);
}

function neighbours(row: readonly TimelinePlacement[], bar: TimelinePlacement) {
  const others = row.filter((p) => p.sceneId !== bar.sceneId);
  const before = others.filter((p) => p.offset + p.span <= bar.offset).reduce((end, p) => Math.max(end, p.offset + p.span), 0);
  const after = others.filter((p) => p.offset >= bar.offset + bar.span).reduce((start, p) => Math.min(start, p.offset), Infinity);
  return { before, after };
}

/** The bar's offset after moving `steps` whole steps: not below 0, stopped at its neighbours. */
export function movedOffset(row: readonly TimelinePlacement[], bar: TimelinePlacement, steps: number): number {
  const { before, after } = neighbours(row, bar);
  const wanted = Math.max(0, bar.offset + Math.round(steps));
  return Math.min(Math.max(wanted, before), after - bar.span);
}

/** The bar's span after growing by `steps`: at least 1, stopped at the next bar. */
export function resizedSpan(row: readonly TimelinePlacement[], bar: TimelinePlacement, steps: number): number {
  const { after } = neighbours(row, bar);
  return Math.max(1, Math.min(bar.span + Math.round(steps), after - bar.offset));
}

/** A new bar goes after the thread's last one. */
export function nextOffset(row: readonly TimelinePlacement[]): number {
  return row.reduce((end, p) => Math.max(end, p.offset + p.span), 0);
}
