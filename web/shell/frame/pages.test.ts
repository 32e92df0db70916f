import { HISTORY_LIMIT, moveInHistory, startHistory, visitPage } from './pageHistory';
import { initialMountedPages, needsProject, nextMountedPages, pageForDigit, parseMountedPageLimit, PAGE_IDS, type PageId } from './pages';

describe('pages', () => {
  it('keeps the navigation order and the project rule', () => {
    expect(PAGE_IDS).toEqual(['dashboard', 'editor', 'codex', 'planning', 'canvas', 'analytics', 'comments', 'settings']);
    expect(PAGE_IDS.filter((p) => !needsProject(p))).toEqual(['dashboard', 'settings']);
    expect(pageForDigit('3')).toBe('codex');
    expect(pageForDigit('8')).toBe('settings');
    expect(pageForDigit('9')).toBeNull();
    expect(pageForDigit('0')).toBeNull();
  });

  it.each([
    [null, 2],
    ['1', 1],
    ['8', 8],
    ['0', 2],
    ['9', 2],
    ['2.5', 2],
    ['abc', 2],
    [' 4 ', 4],
  ])('the mounted page limit %j gives %i', (raw, limit) => {
    expect(parseMountedPageLimit(raw)).toBe(limit);
  });

  it('with the limit 2, visiting codex, planning and canvas unmounts codex; the editor stays out of the count', () => {
    let list = initialMountedPages('dashboard');
    expect(list).toEqual(['dashboard', 'editor']);
    const seen: PageId[][] = [];
    for (const page of ['codex', 'planning', 'canvas'] as PageId[]) {
      list = nextMountedPages(list, page, 2);
      seen.push(list);
    }
    expect(seen).toEqual([
      ['codex', 'dashboard'],
      ['planning', 'codex'],
      ['canvas', 'planning'],
    ]);
    expect(nextMountedPages(list, 'editor', 2)).toBe(list);
    expect(initialMountedPages('editor')).toEqual(['editor']);
  });
});

describe('page history', () => {
  const always = () => true;

  it('holds at most twenty pages, so back goes 19 steps after 25 visits', () => {
    let history = startHistory('dashboard');
    for (let i = 0; i < 25; i++) history = visitPage(history, i % 2 === 0 ? 'settings' : 'dashboard');
    expect(history.entries).toHaveLength(HISTORY_LIMIT);
    let steps = 0;
    for (let move = moveInHistory(history, -1, always); move; move = moveInHistory(history, -1, always)) {
      history = move.history;
      steps++;
    }
    expect(steps).toBe(19);
  });

  it('cuts the forward entries on a new visit and skips pages that cannot be opened', () => {
    let history = startHistory('dashboard');
    history = visitPage(history, 'codex');
    history = visitPage(history, 'settings');
    const back = moveInHistory(history, -1, (page) => page !== 'codex');
    expect(back?.page).toBe('dashboard');
    history = visitPage(back!.history, 'analytics');
    expect(history.entries).toEqual(['dashboard', 'analytics']);
    expect(moveInHistory(history, 1, always)).toBeNull();
  });
});
