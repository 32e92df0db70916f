// How far the top bar's page tabs fold to fit between the bar's two ends:
// all of them with labels, then icons only (the current page keeps its
// label), then the page menu alone. Measured rather than guessed from the
// window width, because the labels' widths change with the language and the
// "no project" badges.
export type NavFold = 'full' | 'icons' | 'menu';

const ORDER: readonly NavFold[] = ['full', 'icons', 'menu'];

/** The width the tabs took at each fold, when last shown. */
export type FoldWidths = Partial<Record<NavFold, number>>;

/**
 * The fold to show after measuring: one step tighter while the tabs need
 * more than the room; one step looser when that fold fits the room or has
 * not been measured since the tabs last changed (it is then tried once).
 */
export function nextFold(current: NavFold, needed: FoldWidths, room: number): NavFold {
  const at = ORDER.indexOf(current);
  const width = needed[current];
  if (width !== undefined && width > room && at < ORDER.length - 1) return ORDER[at + 1];
  if (at > 0) {
    const looser = needed[ORDER[at - 1]];
    if (looser === undefined || looser <= room) return ORDER[at - 1];
  }
  return current;
}

/** The width a row of boxes takes with `gap` between neighbours. */
export function rowWidth(widths: readonly number[], gap: number): number {
  if (widths.length === 0) return 0;
  return widths.reduce((sum, w) => sum + w, 0) + gap * (widths.length - 1);
}
