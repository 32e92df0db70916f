import { useEffect, useState } from 'react';
import { currentViewport, type Viewport } from './viewport';

export type { Viewport, ScreenSize } from './viewport';

/** The window's measurements, taken again on resize and load and 100 ms after an orientation change. */
export function useViewport(): Viewport {
  const [viewport, setViewport] = useState<Viewport>(() => currentViewport());
  useEffect(() => {
    const update = () =>
      setViewport((previous) => {
        const next = currentViewport();
        return sameViewport(previous, next) ? previous : next;
      });
    let orientationTimer: ReturnType<typeof setTimeout> | null = null;
    const onOrientation = () => {
      if (orientationTimer !== null) clearTimeout(orientationTimer);
      orientationTimer = setTimeout(update, 100);
    };
    window.addEventListener('resize', update);
    window.addEventListener('load', update);
    window.addEventListener('orientationchange', onOrientation);
    update();
    return () => {
      window.removeEventListener('resize', update);
      window.removeEventListener('load', update);
      window.removeEventListener('orientationchange', onOrientation);
      if (orientationTimer !== null) clearTimeout(orientationTimer);
    };
  }, []);
  return viewport;
}

function sameViewport(a: Viewport, b: Viewport): boolean {
  return a.width === b.width && a.height === b.height && a.isTouchDevice === b.isTouchDevice;
}
