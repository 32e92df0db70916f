// Which way a finished touch swipes: far enough sideways, and clearly more
// sideways than up or down.
import { neighbourTab, type ScreenId } from './tabs';

export const SWIPE_MIN_TRAVEL = 70;
export const SWIPE_SLOPE = 1.8;

export interface Point {
  x: number;
  y: number;
}

export function swipeTarget(current: ScreenId, start: Point, end: Point, enabled: boolean): ScreenId | null {
  if (!enabled) return null;
  const dx = end.x - start.x;
  const dy = Math.abs(end.y - start.y);
  if (Math.abs(dx) <= SWIPE_MIN_TRAVEL || Math.abs(dx) <= SWIPE_SLOPE * dy) return null;
  // A leftward swipe pulls the next tab in from the right.
  return neighbourTab(current, dx < 0 ? 1 : -1);
}
