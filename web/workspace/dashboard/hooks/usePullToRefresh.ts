import { useEffect, useRef, useState } from 'react';
import { isArmed, pullDistance, PULL_THRESHOLD } from '../model/pullToRefresh';

export interface PullToRefreshOptions {
  onRefresh: () => Promise<void> | void;
  threshold?: number;
  enabled?: boolean;
}

const TOP_SLACK = 2;

function atTop(container: HTMLElement | null): boolean {
  const offsets = [container?.scrollTop ?? 0, document.scrollingElement?.scrollTop ?? 0, window.scrollY ?? 0];
  return offsets.every((offset) => offset <= TOP_SLACK);
}

export function usePullToRefresh({ onRefresh, threshold = PULL_THRESHOLD, enabled = true }: PullToRefreshOptions) {
  const containerRef = useRef<HTMLDivElement | null>(null);
  const [distance, setDistance] = useState(0);
  const [refreshing, setRefreshing] = useState(false);
  const live = useRef({ startY: null as number | null, distance: 0, refreshing: false, onRefresh });
  live.current.onRefresh = onRefresh;

  useEffect(() => {
    const container = containerRef.current;
    if (!enabled || !container) return;
    const state = live.current;
    const setBoth = (value: number) => {
      state.distance = value;
      setDistance(value);
    };
    const onStart = (event: TouchEvent) => {
      if (state.refreshing || !atTop(container)) return;
      state.startY = event.touches[0]?.clientY ?? null;
    };
    const onMove = (event: TouchEvent) => {
      if (state.startY === null) return;
      const travel = (event.touches[0]?.clientY ?? state.startY) - state.startY;
      if (travel > 0) setBoth(pullDistance(travel, threshold));
    };
    const onEnd = () => {
      if (state.startY === null) return;
      state.startY = null;
      if (!isArmed(state.distance, threshold)) {
        setBoth(0);
        return;
      }
      state.refreshing = true;
      setRefreshing(true);
      Promise.resolve()
        .then(() => state.onRefresh())
        .catch(() => {})
        .finally(() => {
          state.refreshing = false;
          setRefreshing(false);
          setBoth(0);
        });
    };
    const passive = { passive: true } as const;
    container.addEventListener('touchstart', onStart, passive);
    container.addEventListener('touchmove', onMove, passive);
    container.addEventListener('touchend', onEnd, passive);
    container.addEventListener('touchcancel', onEnd, passive);
    return () => {
      container.removeEventListener('touchstart', onStart);
      container.removeEventListener('touchmove', onMove);
      container.removeEventListener('touchend', onEnd);
      container.removeEventListener('touchcancel', onEnd);
    };
  }, [enabled, threshold]);

  return { containerRef, pulling: distance > 0, distance, refreshing, armed: isArmed(distance, threshold) };
}
