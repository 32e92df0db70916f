// Streamed text reaches the screen a few times a second, not once per piece:
// each store update re-renders the panel, and a fast stream would otherwise
// take the frames the writer's typing needs.

export const STREAM_PAINT_INTERVAL_MS = 60;

export interface Coalescer<T> {
  /** Keeps the newest value; it is applied within the interval. */
  push(value: T): void;
  /** Applies the newest value now, if one waits. */
  flush(): void;
}

export function coalesce<T>(apply: (value: T) => void, intervalMs = STREAM_PAINT_INTERVAL_MS): Coalescer<T> {
  let pending: { value: T } | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const flush = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    if (!pending) return;
    const { value } = pending;
    pending = null;
    apply(value);
  };
  return {
    push(value) {
      pending = { value };
      timer ??= setTimeout(flush, intervalMs);
    },
    flush,
  };
}
