// Drag and drop pieces shared by the board, the list and the timeline.
import {
  KeyboardSensor,
  MouseSensor,
  pointerWithin,
  rectIntersection,
  TouchSensor,
  useSensor,
  useSensors,
  type CollisionDetection,
  type KeyboardCoordinateGetter,
  type Modifier,
} from '@dnd-kit/core';

/** A mouse drag starts after 6 px, a touch drag after holding 500 ms (8 px slack). */
export function usePlanningSensors(coordinateGetter?: KeyboardCoordinateGetter) {
  return useSensors(
    useSensor(MouseSensor, { activationConstraint: { distance: 6 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 500, tolerance: 8 } }),
    useSensor(KeyboardSensor, coordinateGetter ? { coordinateGetter } : {}),
  );
}

/** Auto-scroll on windows narrower than 960 px. */
export const NARROW_AUTO_SCROLL = { acceleration: 1.1, threshold: { x: 0.15, y: 0.05 }, interval: 10 };

/** What lies under the pointer; for a keyboard drag, what the dragged card overlaps most. */
export const pointerThenOverlap: CollisionDetection = (args) => (args.pointerCoordinates ? pointerWithin(args) : rectIntersection(args));

type Step = 'previous' | 'next';
type DOMRectLike = { left: number; top: number; right: number; bottom: number };

const STEP_KEYS: Record<'x' | 'y', Record<string, Step>> = {
  x: { ArrowLeft: 'previous', ArrowRight: 'next' },
  y: { ArrowUp: 'previous', ArrowDown: 'next' },
};

/**
 * Arrow keys along `axis` jump the dragged card into the next drop target of
 * `kind` (columns across, lanes down) instead of moving it a few pixels.
 * `other` handles the remaining keys, when given.
 */
export function jumpBetweenTargets(axis: 'x' | 'y', kind: string, other?: KeyboardCoordinateGetter): KeyboardCoordinateGetter {
  return (event, args) => {
    const step = STEP_KEYS[axis][event.code];
    const { collisionRect, droppableRects, droppableContainers } = args.context;
    if (!step) return other?.(event, args);
    event.preventDefault();
    if (!collisionRect) return undefined;
    const centre = axis === 'x' ? collisionRect.left + collisionRect.width / 2 : collisionRect.top + collisionRect.height / 2;
    let best: DOMRectLike | null = null;
    for (const container of droppableContainers.getEnabled()) {
      if (container.data.current?.kind !== kind) continue;
      const rect = droppableRects.get(container.id);
      if (!rect) continue;
      const start = axis === 'x' ? rect.left : rect.top;
      const end = axis === 'x' ? rect.right : rect.bottom;
      const beyond = step === 'next' ? start > centre : end < centre;
      if (!beyond) continue;
      const bestStart = best && (axis === 'x' ? best.left : best.top);
      if (bestStart === null || (step === 'next' ? start < bestStart : start > bestStart)) best = rect;
    }
    if (!best) return undefined;
    // Inside the target across the other axis too: a short column may end above the card.
    const inset = 8;
    const within = (value: number, low: number, high: number, size: number) => Math.max(low + inset, Math.min(value, high - size - inset));
    return axis === 'x'
      ? { x: best.left + inset, y: within(args.currentCoordinates.y, best.top, best.bottom, collisionRect.height) }
      : { x: within(args.currentCoordinates.x, best.left, best.right, collisionRect.width), y: best.top + inset };
  };
}

/** Left and Right move a keyboard-dragged card by `stepPx`. */
export function sidewaysBy(stepPx: number): KeyboardCoordinateGetter {
  return (event, { currentCoordinates }) => {
    const moves: Record<string, number> = { ArrowLeft: -stepPx, ArrowRight: stepPx };
    if (!(event.code in moves)) return undefined;
    event.preventDefault();
    return { x: currentCoordinates.x + moves[event.code], y: currentCoordinates.y };
  };
}

/**
 * Puts the drag ghost at the pointer, offset by (dx, dy), instead of where
 * the dragged element was grabbed. A keyboard drag keeps the plain movement.
 */
export function ghostAtPointer(dx: number, dy: number): Modifier {
  return ({ transform, activatorEvent, activeNodeRect }) => {
    const pointer = activatorEvent && 'clientX' in activatorEvent ? (activatorEvent as MouseEvent) : null;
    const touch = activatorEvent && 'touches' in activatorEvent ? (activatorEvent as TouchEvent).touches[0] : null;
    const at = pointer ?? touch;
    if (!at || !activeNodeRect) return transform;
    // The overlay starts where the dragged element was; move it to the pointer.
    return { ...transform, x: transform.x + at.clientX - activeNodeRect.left + dx, y: transform.y + at.clientY - activeNodeRect.top + dy };
  };
}
