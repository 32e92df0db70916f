import { Handle, Position } from '@xyflow/react';

// Loose joining: every handle is a source, and any handle joins any other.
const SIDES = [
  ['top', Position.Top],
  ['right', Position.Right],
  ['bottom', Position.Bottom],
  ['left', Position.Left],
] as const;

export function NodeHandles() {
  return (
    <>
      {SIDES.map(([id, position]) => (
        <Handle key={id} id={id} type="source" position={position} className="canvas-handle" />
      ))}
    </>
  );
}
