// A chart is built only once its place comes near the viewport, and the page
// builds at most one chart per frame: each chart's first drawing (recharts
// renders it several times over, synchronously) is a task of its own after a
// paint, and a chart far below the fold costs nothing until the writer
// scrolls to it. Until then its place is kept at the chart's size, so nothing
// moves when it comes. Once built, a chart stays.
// A chart's first drawing is itself two turns: its frame and axes, then its
// marks (bars, lines), which cost as much again the first time.
import { createContext, useContext, useEffect, useRef, useState, type ReactNode } from 'react';
import { awaitPageTurn } from '../hooks/pageTurns';
import { warmUpTurns } from './warmUp';

/** How far outside the viewport a chart's place may be for the chart to be built. */
export const NEAR_VIEWPORT = '200px 0px';

/** Queues `build` for a page turn of its own, after the turns that warm the charts' code the first time; answers a function that takes it out of the queue. */
function awaitChartTurn(build: () => void): () => void {
  for (const warm of warmUpTurns()) awaitPageTurn(warm);
  return awaitPageTurn(build);
}

const MarksDrawn = createContext(true);

/** Whether a chart draws its marks yet: false during the turn that first draws its frame and axes. */
export function useMarksDrawn(): boolean {
  return useContext(MarksDrawn);
}

export interface ChartSlotProps {
  width: number;
  height: number;
  children: ReactNode;
}

export function ChartSlot({ width, height, children }: ChartSlotProps) {
  const [built, setBuilt] = useState(false);
  const [marks, setMarks] = useState(false);
  const place = useRef<HTMLDivElement | null>(null);
  useEffect(() => {
    if (!built || marks) return;
    return awaitPageTurn(() => setMarks(true));
  }, [built, marks]);
  useEffect(() => {
    if (built) return;
    let leave: (() => void) | null = null;
    const queue = () => {
      leave ??= awaitChartTurn(() => setBuilt(true));
    };
    const node = place.current;
    if (!node || typeof IntersectionObserver !== 'function') {
      queue();
      return () => leave?.();
    }
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((entry) => entry.isIntersecting)) return;
        observer.disconnect();
        queue();
      },
      { rootMargin: NEAR_VIEWPORT },
    );
    observer.observe(node);
    return () => {
      observer.disconnect();
      leave?.();
    };
  }, [built]);
  if (built) return <MarksDrawn.Provider value={marks}>{children}</MarksDrawn.Provider>;
  return <div ref={place} className="analytics-chart__frame analytics-chart__place" style={{ width, height }} aria-hidden="true" />;
}
