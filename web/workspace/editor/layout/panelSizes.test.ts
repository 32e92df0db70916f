import { clampWidth, gridColumns, LEFT_PANEL_WIDTH, moveDivider, parseSplit, readRightCollapsed, readSplit, RIGHT_COLLAPSED_KEY, RIGHT_PANEL_WIDTH, splitKey, writeRightCollapsed, writeSplit } from './panelSizes';

describe('panel widths', () => {
  it.each([
    [LEFT_PANEL_WIDTH, 100, 150],
    [LEFT_PANEL_WIDTH, 300, 300],
    [LEFT_PANEL_WIDTH, 900, 560],
    [RIGHT_PANEL_WIDTH, 150, 200],
    [RIGHT_PANEL_WIDTH, 561, 560],
    [RIGHT_PANEL_WIDTH, Number.NaN, 320],
  ])('clamps %o: %d -> %d', (bounds, width, expected) => {
    expect(clampWidth(width, bounds)).toBe(expected);
  });

  it('lays out the grid with rails on wide screens and without them on phones', () => {
    expect(gridColumns({ phone: false, leftWidth: 280, leftShown: true, rightWidth: 320, rightShown: false })).toBe('44px 280px 4px minmax(0, 1fr) 4px 0px 44px');
    expect(gridColumns({ phone: true, leftWidth: 280, leftShown: false, rightWidth: 320, rightShown: true })).toBe('0px 4px minmax(0, 1fr) 4px 320px');
  });
});

describe('the split of the left panes', () => {
  it.each([
    ['a fitting stored split', '[30,70]', 2, [30, 70]],
    ['a split of another length', '[30,70]', 3, [100 / 3, 100 / 3, 100 / 3]],
    ['unreadable text', '{oops', 2, [50, 50]],
    ['non-numbers', '["a","b"]', 2, [50, 50]],
    ['nothing stored', null, 1, [100]],
  ])('%s', (_name, stored, count, expected) => {
    expect(parseSplit(stored, count)).toEqual(expected);
  });

  it.each([
    ['down by 10', [50, 50], 0, 10, [60, 40]],
    ['up by 2 (one key step)', [50, 50], 0, -2, [48, 52]],
    ['never below 10 % for the lower pane', [50, 50], 0, 80, [90, 10]],
    ['never below 10 % for the upper pane', [30, 40, 30], 1, -60, [30, 10, 60]],
    ['only the pair around the divider moves', [20, 30, 50], 1, 5, [20, 35, 45]],
    ['no divider below the last pane', [50, 50], 1, 5, [50, 50]],
  ])('moves a divider %s', (_name, shares, index, delta, expected) => {
    expect(moveDivider(shares, index, delta)).toEqual(expected);
  });

  it('is stored per set of open tabs, under the tabs joined by ","', () => {
    localStorage.clear();
    writeSplit(['structure', 'codex'], [35, 65]);
    expect(localStorage.getItem('editorLeftSplit:structure,codex')).toBe('[35,65]');
    expect(splitKey(['structure', 'codex'])).toBe('editorLeftSplit:structure,codex');
    expect(readSplit(['structure', 'codex'])).toEqual([35, 65]);
    expect(readSplit(['structure', 'acts'])).toEqual([50, 50]);
  });
});

describe('the right panel flag', () => {
  it('starts collapsed and remembers an opened panel', () => {
    localStorage.clear();
    expect(readRightCollapsed()).toBe(true);
    writeRightCollapsed(false);
    expect(localStorage.getItem(RIGHT_COLLAPSED_KEY)).toBe('false');
    expect(readRightCollapsed()).toBe(false);
  });
});
