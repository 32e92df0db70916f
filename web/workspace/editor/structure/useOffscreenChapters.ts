// A long structure tree lets the chapters far from its viewport go unlaid out
// and unpainted, as a long scene does its blocks: bringing the editor back
// from another page, or sending it away, lays out the chapters on screen
// instead of every row of the manuscript. Each chapter keeps the size it last
// had, taken once soon after it appears (extensions/offscreenBlocks.ts).
import { useEffect, useRef, useState } from 'react';
import { OFFSCREEN_BLOCKS_ATTRIBUTE, SKIP_OFFSCREEN_ATTRIBUTE, watchChildSizes, type ChildSizes } from '../extensions/offscreenBlocks';

/** The chapters a tree has before the ones far from its viewport are skipped; a short tree is laid out whole. */
export const SKIP_FROM_CHAPTERS = 16;

let nextTreeId = 1;

/**
 * Marks an element holding chapters (`setBody`) so that, while `skips`
 * (the tree has SKIP_FROM_CHAPTERS or more), the ones off screen are skipped.
 * `scenes` is a new value whenever the chapters' scenes change (not their word counts).
 */
export function useOffscreenChapters(skips: boolean, chapters: readonly unknown[], scenes: unknown) {
  const [id] = useState(() => `tree-${nextTreeId++}`);
  const [body, setBody] = useState<HTMLElement | null>(null);
  const skipsRef = useRef(skips);
  skipsRef.current = skips;
  const sizes = useRef<ChildSizes | null>(null);
  const wasSkipping = useRef(skips);

  useEffect(() => {
    if (!body) return;
    const watch = watchChildSizes(body, id, () => skipsRef.current);
    sizes.current = watch;
    return () => {
      watch.destroy();
      sizes.current = null;
    };
  }, [body, id]);

  useEffect(() => {
    sizes.current?.childrenChanged(wasSkipping.current);
    wasSkipping.current = skips;
  }, [chapters, scenes, skips]);

  const attributes: Record<string, string | undefined> = { [OFFSCREEN_BLOCKS_ATTRIBUTE]: id, [SKIP_OFFSCREEN_ATTRIBUTE]: skips ? 'true' : undefined };
  return { setBody, attributes };
}
