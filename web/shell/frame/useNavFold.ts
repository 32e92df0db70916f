// Measures the top bar and picks the fold of its tabs (see navFold.ts).
import { useLayoutEffect, useReducer, useRef, useState, type RefObject } from 'react';
import { nextFold, rowWidth, type FoldWidths, type NavFold } from './navFold';

function px(value: string): number {
  const n = parseFloat(value);
  return Number.isFinite(n) ? n : 0;
}

/**
 * `tabsAllowed` false keeps the menu (narrow windows); `signature` names
 * everything that changes the tabs' widths (language, badges, current page),
 * so the widths measured for the old tabs are forgotten.
 */
export function useNavFold(barRef: RefObject<HTMLElement | null>, navRef: RefObject<HTMLElement | null>, tabsAllowed: boolean, signature: string): NavFold {
  const [fold, setFold] = useState<NavFold>(tabsAllowed ? 'full' : 'menu');
  const needed = useRef<FoldWidths>({});
  const measuredFor = useRef(signature);
  // A resize only has to render again: the measuring effect below runs after every render.
  const [, bump] = useReducer((n: number) => n + 1, 0);

  useLayoutEffect(() => {
    const bar = barRef.current;
    if (!bar || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => bump());
    observer.observe(bar);
    return () => observer.disconnect();
  }, [barRef]);

  // After every render, before paint: a fold that does not fit is never seen.
  useLayoutEffect(() => {
    if (!tabsAllowed) {
      if (fold !== 'menu') setFold('menu');
      return;
    }
    const bar = barRef.current;
    const nav = navRef.current;
    if (!bar || !nav) return;
    if (measuredFor.current !== signature) {
      measuredFor.current = signature;
      needed.current = {};
    }
    const barStyle = getComputedStyle(bar);
    const gap = px(barStyle.columnGap);
    const ends = [...bar.children].filter((child) => child !== nav).reduce((sum, child) => sum + (child as HTMLElement).offsetWidth, 0);
    const room = bar.clientWidth - px(barStyle.paddingLeft) - px(barStyle.paddingRight) - ends - 2 * gap;
    const tabs = [...nav.children].map((child) => (child as HTMLElement).offsetWidth);
    needed.current[fold] = rowWidth(tabs, px(getComputedStyle(nav).columnGap));
    const next = nextFold(fold, needed.current, room);
    if (next !== fold) setFold(next);
  });

  return tabsAllowed ? fold : 'menu';
}
