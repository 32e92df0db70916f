// Visited pages for the mouse's back and forward buttons.
import type { PageId } from './pages';

export const HISTORY_LIMIT = 20;

export interface PageHistory {
  entries: PageId[];
  position: number;
}

export function startHistory(page: PageId): PageHistory {
  return { entries: [page], position: 0 };
}

/** A page change that is not itself a history move. */
export function visitPage(history: PageHistory, page: PageId): PageHistory {
  if (history.entries[history.position] === page) return history;
  const entries = [...history.entries.slice(0, history.position + 1), page];
  const dropped = Math.max(0, entries.length - HISTORY_LIMIT);
  return { entries: entries.slice(dropped), position: entries.length - 1 - dropped };
}

/**
 * Moves back (-1) or forward (+1), passing over pages the writer cannot open
 * now; null when there is nowhere to go.
 */
export function moveInHistory(
  history: PageHistory,
  direction: -1 | 1,
  canOpen: (page: PageId) => boolean,
): { history: PageHistory; page: PageId } | null {
  for (let i = history.position + direction; i >= 0 && i < history.entries.length; i += direction) {
    if (canOpen(history.entries[i])) return { history: { ...history, position: i }, page: history.entries[i] };
  }
  return null;
}
