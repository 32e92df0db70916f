// A divider moved by dragging or by the arrow keys. It reports movement in
// pixels (drag) or steps (keys); the owner turns them into sizes.
import { useRef, type KeyboardEvent, type PointerEvent } from 'react';

export interface ResizeHandleProps {
  orientation: 'vertical' | 'horizontal';
  label: string;
  className?: string;
  /** Pixels moved since the drag began (right or down is positive). */
  onDrag: (deltaPx: number, phase: 'start' | 'move' | 'end') => void;
  /** One arrow-key step: +1 right/down, -1 left/up. */
  onStep: (direction: 1 | -1) => void;
}

export function ResizeHandle({ orientation, label, className, onDrag, onStep }: ResizeHandleProps) {
  const start = useRef<number | null>(null);
  const along = (event: PointerEvent) => (orientation === 'vertical' ? event.clientX : event.clientY);

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    start.current = along(event);
    event.currentTarget.setPointerCapture?.(event.pointerId);
    onDrag(0, 'start');
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    if (start.current === null) return;
    onDrag(along(event) - start.current, 'move');
  };
  const onPointerUp = (event: PointerEvent<HTMLDivElement>) => {
    if (start.current === null) return;
    const delta = along(event) - start.current;
    start.current = null;
    event.currentTarget.releasePointerCapture?.(event.pointerId);
    onDrag(delta, 'end');
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const back = orientation === 'vertical' ? 'ArrowLeft' : 'ArrowUp';
    const forward = orientation === 'vertical' ? 'ArrowRight' : 'ArrowDown';
    if (event.key !== back && event.key !== forward) return;
    event.preventDefault();
    onStep(event.key === forward ? 1 : -1);
  };

  return (
    <div
      role="separator"
      aria-orientation={orientation}
      aria-label={label}
      title={label}
      tabIndex={0}
      className={`editor-resize-handle is-${orientation}${className ? ` ${className}` : ''}`}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={onPointerUp}
      onKeyDown={onKeyDown}
    />
  );
}
