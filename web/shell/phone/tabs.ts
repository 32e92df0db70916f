// The phone shell's screens and its bottom bar: which screen each tab shows,
// which tab a screen counts as, and where a swipe leads.
import type { PageId } from '../store/types';

export type ScreenId = PageId | 'more';

export interface PhoneTab {
  screen: ScreenId;
  labelKey: string;
  icon: string;
}

export const PHONE_TABS: readonly PhoneTab[] = [
  { screen: 'dashboard', labelKey: 'topbar.dashboard', icon: 'home' },
  { screen: 'editor', labelKey: 'topbar.editor', icon: 'editor' },
  { screen: 'codex', labelKey: 'topbar.codex', icon: 'codex' },
  { screen: 'canvas', labelKey: 'topbar.canvas', icon: 'canvas' },
  { screen: 'comments', labelKey: 'topbar.comments', icon: 'comment' },
  { screen: 'more', labelKey: 'topbar.more', icon: 'more' },
];

const MORE_INDEX = PHONE_TABS.length - 1;
/** Reached from the "More" screen: they keep its tab lit. */
const UNDER_MORE: readonly ScreenId[] = ['planning', 'analytics', 'settings'];
/** Full-height screens: no bottom bar. */
const BARLESS: readonly ScreenId[] = ['editor', 'canvas'];

export function tabIndexOf(screen: ScreenId): number {
  const index = PHONE_TABS.findIndex((tab) => tab.screen === screen);
  if (index >= 0) return index;
  return UNDER_MORE.includes(screen) ? MORE_INDEX : 0;
}

export function isTabScreen(screen: ScreenId): boolean {
  return PHONE_TABS.some((tab) => tab.screen === screen);
}

export function hidesBar(screen: ScreenId): boolean {
  return BARLESS.includes(screen);
}

export function isStorePage(screen: ScreenId): screen is PageId {
  return screen !== 'more';
}

/** The tab a step of +1 (next) or -1 (previous) leads to; null past either end. */
export function neighbourTab(screen: ScreenId, step: 1 | -1): ScreenId | null {
  if (!isTabScreen(screen)) return null;
  return PHONE_TABS[tabIndexOf(screen) + step]?.screen ?? null;
}

/** +1 when the move goes to the same tab or one further right, else -1. */
export function moveDirection(from: ScreenId, to: ScreenId): 1 | -1 {
  return tabIndexOf(to) >= tabIndexOf(from) ? 1 : -1;
}
