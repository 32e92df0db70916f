import { PointerSensor, TouchSensor, useSensor, useSensors } from '@dnd-kit/core';

/** Structure tree dragging: a 6 px move starts it with a pointer, 500 ms of holding (8 px slack) by touch. */
export function useStructureDragSensors() {
  return useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 6 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 500, tolerance: 8 } }),
  );
}
