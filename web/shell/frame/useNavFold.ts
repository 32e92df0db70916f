// Measures the top bar and picks the fold of its tabs (see navFold.ts).
import { useLayoutEffect, useReducer, useRef, useState, type RefObject } from 'react';
import { nextFold, rowWidth, type FoldWidths, type NavFold } from './navFold';

function px(value: string): number {
  const n = parseFloat(value);
  return Number.isFinite(n) ? n : 0;
}

/**
 * `tabsAllowed` false keeps the menu (narrow windows); `signature` names
 * everything that changes the tabs' widths (language, badges), so the widths
 * measured for the old tabs are forgotten. `current` is the current page: its
 * tab keeps its label when the others show icons only, so it changes the
 * width of that fold alone.
 */
export function useNavFold(
  barRef: RefObject<HTMLElement | null>,
  navRef: RefObject<HTMLElement | null>,
  tabsAllowed: boolean,
  signature: string,
  current: string,
): NavFold {
  const [fold, setFold] = useState<NavFold>(tabsAllowed ? 'full' : 'menu');
  const needed = useRef<FoldWidths>({});
  const measuredFor = useRef(signature);
  const labelledFor = useRef(current);
  const [resized, bump] = useReducer((n: number) => n + 1, 0);

  // The bar and its two ends: the room for the tabs changes with any of them (the project's title, the save status).
  useLayoutEffect(() => {
    const bar = barRef.current;
    if (!bar || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => bump());
    observer.observe(bar);
    for (const child of bar.children) if (child !== navRef.current) observer.observe(child);
    return () => observer.disconnect();
  }, [barRef, navRef]);

  // Before paint, so a fold that does not fit is never seen; and only when something the widths follow changed.
  // Measuring reads the layout, so doing it on every page switch would lay out the page being shown in the
  // same task as the switch; with all labels shown (or none) the current page changes no width.
  const labelKey = fold === 'full' ? null : current;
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
    if (labelledFor.current !== current) {
      labelledFor.current = current;
      delete needed.current.icons;
    }
    const barStyle = getComputedStyle(bar);
    const gap = px(barStyle.columnGap);
    const ends = [...bar.children].filter((child) => child !== nav).reduce((sum, child) => sum + (child as HTMLElement).offsetWidth, 0);
    const room = bar.clientWidth - px(barStyle.paddingLeft) - px(barStyle.paddingRight) - ends - 2 * gap;
    const tabs = [...nav.children].map((child) => (child as HTMLElement).offsetWidth);
    needed.current[fold] = rowWidth(tabs, px(getComputedStyle(nav).columnGap));
    const next = nextFold(fold, needed.current, room);
    if (next !== fold) setFold(next);
    // `current` is followed through `labelKey`: a page switch with every label shown measures nothing.
  }, [tabsAllowed, signature, labelKey, fold, resized, barRef, navRef]);

  return tabsAllowed ? fold : 'menu';
}
