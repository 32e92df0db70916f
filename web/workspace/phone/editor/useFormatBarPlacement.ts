import { useEffect, useState } from 'react';
import { detectTouch } from '../../../shell/frame/viewport';
import { measureWindow } from '../../../shell/phone/keyboard';
import { formatBarPlacement, samePlacement, type BarPlacement } from '../model/formatBarPlacement';

/** Follows the visual viewport (its resizes and scrolls) and places the format bar over the keyboard. */
export function useFormatBarPlacement(expanded: boolean): BarPlacement | null {
  const [placement, setPlacement] = useState<BarPlacement | null>(null);
  useEffect(() => {
    const touch = detectTouch(window);
    let frame = 0;
    const measure = () => {
      frame = 0;
      const next = formatBarPlacement({ ...measureWindow(window, touch), viewportScale: window.visualViewport?.scale ?? 1 }, expanded);
      setPlacement((was) => (samePlacement(was, next) ? was : next));
    };
    // A scroll of the viewport fires many times a frame: measured once per frame.
    const schedule = () => {
      if (!frame) frame = requestAnimationFrame(measure);
    };
    measure();
    const vv = window.visualViewport;
    vv?.addEventListener('resize', schedule);
    vv?.addEventListener('scroll', schedule);
    window.addEventListener('resize', schedule);
    document.addEventListener('focusin', schedule);
    document.addEventListener('focusout', schedule);
    return () => {
      if (frame) cancelAnimationFrame(frame);
      vv?.removeEventListener('resize', schedule);
      vv?.removeEventListener('scroll', schedule);
      window.removeEventListener('resize', schedule);
      document.removeEventListener('focusin', schedule);
      document.removeEventListener('focusout', schedule);
    };
  }, [expanded]);
  return placement;
}
