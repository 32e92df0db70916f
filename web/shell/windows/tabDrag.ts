// Dragging a page's tab down out of the top bar opens the page in a window
// of its own. A small wobble of a click never arms the drag; a clear pull
// downward ends it with the detach.
export const ARM_DISTANCE_PX = 10;
export const DETACH_DROP_PX = 48;
/** The pointer-up that ends a detach must not also choose a tab. */
export const CLICK_SUPPRESS_MS = 300;

export interface Point {
  x: number;
  y: number;
}

export type DragStep = 'ignore' | 'arm' | 'detach';

export function dragStep(start: Point, point: Point, armed: boolean): DragStep {
  const dx = point.x - start.x;
  const dy = point.y - start.y;
  if (dy > DETACH_DROP_PX) return 'detach';
  if (!armed && Math.hypot(dx, dy) < ARM_DISTANCE_PX) return 'ignore';
  return 'arm';
}
