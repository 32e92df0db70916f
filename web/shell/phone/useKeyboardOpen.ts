import { useEffect, useState } from 'react';
import { detectTouch } from '../frame/viewport';
import { KeyboardWatch, measureWindow, ORIENTATION_SETTLE_MS } from './keyboard';

/** Follows the on-screen keyboard; while it is open the root carries `data-kb-open`. */
export function useKeyboardOpen(): boolean {
  const [open, setOpen] = useState(false);
  useEffect(() => {
    const watch = new KeyboardWatch(window.innerHeight);
    const touch = detectTouch(window);
    const update = () => setOpen(watch.measure(measureWindow(window, touch)));
    let settle: ReturnType<typeof setTimeout> | null = null;
    const onOrientation = () => {
      if (settle !== null) clearTimeout(settle);
      settle = setTimeout(() => {
        watch.rebase(window.innerHeight);
        setOpen(false);
        update();
      }, ORIENTATION_SETTLE_MS);
    };
    const vv = window.visualViewport;
    vv?.addEventListener('resize', update);
    vv?.addEventListener('scroll', update);
    window.addEventListener('resize', update);
    window.addEventListener('orientationchange', onOrientation);
    // Focus leaving a field closes the keyboard on every touch system.
    document.addEventListener('focusin', update);
    document.addEventListener('focusout', update);
    return () => {
      vv?.removeEventListener('resize', update);
      vv?.removeEventListener('scroll', update);
      window.removeEventListener('resize', update);
      window.removeEventListener('orientationchange', onOrientation);
      document.removeEventListener('focusin', update);
      document.removeEventListener('focusout', update);
      if (settle !== null) clearTimeout(settle);
    };
  }, []);
  useEffect(() => {
    const root = document.documentElement;
    if (open) root.setAttribute('data-kb-open', '');
    else root.removeAttribute('data-kb-open');
    return () => root.removeAttribute('data-kb-open');
  }, [open]);
  return open;
}
