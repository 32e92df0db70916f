// The eight pages in navigation order and the rules of which are reachable
// and which stay mounted.
export const PAGE_IDS = ['dashboard', 'editor', 'codex', 'planning', 'canvas', 'analytics', 'comments', 'settings'] as const;
export type PageId = (typeof PAGE_IDS)[number];

export const DETACHABLE_PAGES = ['codex', 'planning', 'canvas', 'comments'] as const;
export type DetachablePageId = (typeof DETACHABLE_PAGES)[number];

export const ERROR_BOUNDARY_NAMES: Readonly<Record<PageId, string>> = {
  dashboard: 'Dashboard',
  editor: 'Editor',
  codex: 'Codex',
  planning: 'Planning',
  canvas: 'Canvas',
  analytics: 'Analytics',
  comments: 'CommentsOverview',
  settings: 'Settings',
};

export function needsProject(page: PageId): boolean {
  return page !== 'dashboard' && page !== 'settings';
}

export function isDetachable(page: string): page is DetachablePageId {
  return (DETACHABLE_PAGES as readonly string[]).includes(page);
}

/** The page Alt+<digit> names, 1 to 8, or null. */
export function pageForDigit(key: string): PageId | null {
  if (!/^[1-8]$/.test(key)) return null;
  return PAGE_IDS[Number(key) - 1];
}

export const MOUNTED_PAGE_LIMIT_KEY = 'qs_mounted_page_limit';
export const DEFAULT_MOUNTED_PAGE_LIMIT = 2;

export function parseMountedPageLimit(raw: string | null | undefined): number {
  if (raw === null || raw === undefined || !/^\d+$/.test(raw.trim())) return DEFAULT_MOUNTED_PAGE_LIMIT;
  const value = Number(raw.trim());
  return value >= 1 && value <= 8 ? value : DEFAULT_MOUNTED_PAGE_LIMIT;
}

export function readMountedPageLimit(): number {
  try {
    return parseMountedPageLimit(localStorage.getItem(MOUNTED_PAGE_LIMIT_KEY));
  } catch {
    return DEFAULT_MOUNTED_PAGE_LIMIT;
  }
}

export function initialMountedPages(current: PageId): PageId[] {
  return current === 'editor' ? [current] : [current, 'editor'];
}

/**
 * The pages kept alive after a switch to `next`. The editor always stays
 * mounted on its own, so it never takes one of the limited places.
 */
export function nextMountedPages(list: readonly PageId[], next: PageId, limit: number): PageId[] {
  if (next === 'editor' || list[0] === next) return list as PageId[];
  const rest = list.filter((page) => page !== next && page !== 'editor');
  return [next, ...rest].slice(0, limit);
}
