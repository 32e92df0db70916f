// Sizes of the editor page's panels: the two panel widths, the height shares
// of the stacked left tabs (stored per set of open tabs) and the right
// panel's collapsed flag.

export interface WidthBounds {
  initial: number;
  min: number;
  max: number;
  /** One arrow-key step, in px. */
  step: number;
}

export const LEFT_PANEL_WIDTH: WidthBounds = { initial: 280, min: 150, max: 560, step: 10 };
export const RIGHT_PANEL_WIDTH: WidthBounds = { initial: 320, min: 200, max: 560, step: 10 };
export const MIN_PANE_SHARE = 10;
export const PANE_KEY_STEP = 2;
export const RIGHT_COLLAPSED_KEY = 'quillstead:editor:rightCollapsed';
const SPLIT_PREFIX = 'editorLeftSplit:';

export function clampWidth(width: number, bounds: WidthBounds): number {
  if (!Number.isFinite(width)) return bounds.initial;
  return Math.min(bounds.max, Math.max(bounds.min, Math.round(width)));
}

export function splitKey(openTabs: readonly string[]): string {
  return SPLIT_PREFIX + openTabs.join(',');
}

export function equalShares(count: number): number[] {
  return count > 0 ? Array.from({ length: count }, () => 100 / count) : [];
}

/** A stored split counts only when it fits the open tabs; anything else gives equal shares. */
export function parseSplit(stored: string | null, count: number): number[] {
  try {
    const parsed: unknown = JSON.parse(stored ?? 'null');
    if (Array.isArray(parsed) && parsed.length === count && parsed.every((n) => typeof n === 'number' && Number.isFinite(n) && n > 0)) {
      return parsed as number[];
    }
  } catch {
    // Unreadable: equal shares.
  }
  return equalShares(count);
}

/**
 * Moves the divider below pane `index` by `delta` percent: the pane and the
 * one after it keep their sum, and neither drops below the minimum share.
 */
export function moveDivider(shares: readonly number[], index: number, delta: number): number[] {
  if (index < 0 || index + 1 >= shares.length || !Number.isFinite(delta)) return [...shares];
  const a = shares[index];
  const b = shares[index + 1];
  const sum = a + b;
  if (sum < 2 * MIN_PANE_SHARE) return [...shares];
  const nextA = Math.min(sum - MIN_PANE_SHARE, Math.max(MIN_PANE_SHARE, a + delta));
  const next = [...shares];
  next[index] = nextA;
  next[index + 1] = sum - nextA;
  return next;
}

function storage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

export function readSplit(openTabs: readonly string[]): number[] {
  return parseSplit(storage()?.getItem(splitKey(openTabs)) ?? null, openTabs.length);
}

export function writeSplit(openTabs: readonly string[], shares: readonly number[]): void {
  try {
    storage()?.setItem(splitKey(openTabs), JSON.stringify(shares.map((n) => Math.round(n * 100) / 100)));
  } catch {
    // A preference only.
  }
}

/** Collapsed unless the writer opened it. */
export function readRightCollapsed(): boolean {
  return storage()?.getItem(RIGHT_COLLAPSED_KEY) !== 'false';
}

export function writeRightCollapsed(collapsed: boolean): void {
  try {
    storage()?.setItem(RIGHT_COLLAPSED_KEY, String(collapsed));
  } catch {
    // A preference only.
  }
}

export interface GridInput {
  phone: boolean;
  leftWidth: number;
  leftShown: boolean;
  rightWidth: number;
  rightShown: boolean;
}

/** The page grid's columns: rails, panels and their 4 px handles. */
export function gridColumns({ phone, leftWidth, leftShown, rightWidth, rightShown }: GridInput): string {
  const left = `${leftShown ? leftWidth : 0}px`;
  const right = `${rightShown ? rightWidth : 0}px`;
  return phone ? `${left} 4px minmax(0, 1fr) 4px ${right}` : `44px ${left} 4px minmax(0, 1fr) 4px ${right} 44px`;
}
