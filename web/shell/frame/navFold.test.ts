import { nextFold, rowWidth, type FoldWidths, type NavFold } from './navFold';

describe('folding the top bar tabs', () => {
  it.each<[string, NavFold, FoldWidths, number, NavFold]>([
    ['full tabs that fit stay', 'full', { full: 700 }, 800, 'full'],
    ['full tabs that do not fit lose their labels', 'full', { full: 900 }, 800, 'icons'],
    ['icons that do not fit fold into the menu', 'icons', { full: 900, icons: 400 }, 300, 'menu'],
    ['icons that fit stay while the labels would not', 'icons', { full: 900, icons: 400 }, 800, 'icons'],
    ['icons try the labels again once they are forgotten', 'icons', { icons: 400 }, 800, 'full'],
    ['icons go back to labels once the room is there', 'icons', { full: 900, icons: 400 }, 950, 'full'],
    ['the menu comes back to icons when they fit', 'menu', { full: 900, icons: 400, menu: 90 }, 500, 'icons'],
    ['the menu stays when nothing else fits', 'menu', { icons: 400, menu: 90 }, 300, 'menu'],
    ['the menu is the last fold, even when it does not fit', 'menu', { icons: 400, menu: 90 }, 50, 'menu'],
  ])('%s', (_name, current, needed, room, expected) => {
    expect(nextFold(current, needed, room)).toBe(expected);
  });

  it('settles: measuring each fold as it is shown ends on the loosest one that fits', () => {
    const widths: Record<NavFold, number> = { full: 1000, icons: 420, menu: 90 };
    for (const [room, expected] of [[1200, 'full'], [600, 'icons'], [200, 'menu']] as const) {
      let fold: NavFold = 'full';
      const needed: FoldWidths = {};
      for (let step = 0; step < 10; step++) {
        needed[fold] = widths[fold];
        fold = nextFold(fold, needed, room);
      }
      expect(fold).toBe(expected);
    }
  });

  it('adds the gaps between the tabs', () => {
    expect(rowWidth([100, 50, 30], 8)).toBe(196);
    expect(rowWidth([], 8)).toBe(0);
  });
});
