// The outer width of an element (padding and border included), followed as
// the window resizes.
import { useCallback, useRef, useState } from 'react';

/** Before the element is measured (or where nothing is laid out) charts draw at this width. */
export const FALLBACK_WIDTH = 640;

export function useElementWidth<T extends HTMLElement>(): [(node: T | null) => void, number] {
  const [width, setWidth] = useState(0);
  const observer = useRef<ResizeObserver | null>(null);
  const ref = useCallback((node: T | null) => {
    observer.current?.disconnect();
    observer.current = null;
    if (!node) return;
    const first = Math.round(node.getBoundingClientRect().width);
    if (first > 0) setWidth(first);
    if (typeof ResizeObserver !== 'function') return;
    observer.current = new ResizeObserver((entries) => {
      const entry = entries[0];
      const measured = Math.round(entry?.borderBoxSize?.[0]?.inlineSize ?? entry?.target.getBoundingClientRect().width ?? 0);
      // A hidden page measures 0: its charts keep their size instead of being drawn again for nothing.
      if (measured > 0) setWidth((previous) => (previous === measured ? previous : measured));
    });
    observer.current.observe(node);
  }, []);
  return [ref, width > 0 ? width : FALLBACK_WIDTH];
}
