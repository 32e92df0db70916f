// Counts up to `total` one step per frame, so a long page is put on screen a
// piece at a time: what is there is painted, and the window answers, before
// the next piece is built.
import { startTransition, useEffect, useState } from 'react';

function afterNextPaint(run: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | null = null;
  const frame = typeof requestAnimationFrame === 'function' ? requestAnimationFrame(() => (timer = setTimeout(run, 0))) : null;
  if (frame === null) timer = setTimeout(run, 0);
  return () => {
    if (frame !== null) cancelAnimationFrame(frame);
    if (timer !== null) clearTimeout(timer);
  };
}

export function useStagedCount(total: number): number {
  const [count, setCount] = useState(0);
  useEffect(() => {
    if (count >= total) return;
    return afterNextPaint(() => startTransition(() => setCount((n) => Math.min(total, n + 1))));
  }, [count, total]);
  return Math.min(count, total);
}
