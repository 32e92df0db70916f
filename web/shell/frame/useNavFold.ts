// Measures the top bar and picks the fold of its tabs (see navFold.ts).
import { useLayoutEffect, useReducer, useRef, useState, type RefObject } from 'react';
import { flushSync } from 'react-dom';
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

  // The bar and its two ends: the room for the tabs changes with any of them (the project's title, the save
  // status, which changes as the writer types: measured in a task of its own, never in a keystroke's frame).
  useLayoutEffect(() => {
    const bar = barRef.current;
    if (!bar || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => bump());
    observer.observe(bar);
    for (const child of bar.children) if (child !== navRef.current) observer.observe(child);
    return () => observer.disconnect();
  }, [barRef, navRef]);

  // The tabs: a tab's width changes with the current page (its label stays in the icons fold). The observer
  // reports after the browser's own layout and before its paint: measuring then reads a layout already made,
  // where measuring in a page switch's commit would lay out the page being shown within the switch itself.
  // Drawn at once, so a fold that does not fit is never seen.
  useLayoutEffect(() => {
    const nav = navRef.current;
    if (!nav || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => flushSync(bump));
    for (const tab of nav.children) observer.observe(tab);
    return () => observer.disconnect();
    // The tabs are other elements after a fold or a change of tabs.
  }, [navRef, fold, signature]);

  // Before paint, and only when something the widths follow changed. A page switch is left to the observer, as
  // the tabs it resizes tell it; under the menu nothing need resize, yet the new page's label may let the icons fit.
  const labelKey = fold === 'menu' ? current : null;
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
    // `current` is followed through `labelKey`.
  }, [tabsAllowed, signature, labelKey, fold, resized, barRef, navRef]);

  return tabsAllowed ? fold : 'menu';
}
