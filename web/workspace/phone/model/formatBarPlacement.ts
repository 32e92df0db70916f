// Where the phone editor's format bar sits while an on-screen keyboard covers
// the bottom of the page: fixed just above the keyboard, with room kept free
// below the text so its last lines are not hidden under the bar.
import { UNCOVERED_LIMIT, type KeyboardMeasure } from '../../../shell/phone/keyboard';

/** Room below the text for one row of tools, and for both. */
export const TEXT_ROOM_ONE_ROW = 56;
export const TEXT_ROOM_TWO_ROWS = 104;
/** A page zoomed in leaves the bottom uncovered without any keyboard. */
const ZOOMED = 1.01;

export interface BarPlacement {
  /** Distance of the bar from the bottom of the window, in px: the keyboard's height. */
  bottom: number;
  textRoom: number;
}

export interface ViewportMeasure extends KeyboardMeasure {
  /** The visual viewport's pinch scale (1 without one). */
  viewportScale: number;
}

/**
 * Null while the bar stays in its place under the text. As with the shell's
 * keyboard flag, only a touch device with a field focused has a keyboard: a
 * desktop window is never taken for one.
 */
export function formatBarPlacement(m: ViewportMeasure, expanded: boolean): BarPlacement | null {
  if (!m.touch || !m.editableFocused || m.viewportScale > ZOOMED) return null;
  const uncovered = m.innerHeight - m.viewportHeight - m.viewportTop;
  if (uncovered <= UNCOVERED_LIMIT) return null;
  return { bottom: Math.round(uncovered), textRoom: expanded ? TEXT_ROOM_TWO_ROWS : TEXT_ROOM_ONE_ROW };
}

export const samePlacement = (a: BarPlacement | null, b: BarPlacement | null) => a === b || (!!a && !!b && a.bottom === b.bottom && a.textRoom === b.textRoom);

export const LOW_LANDSCAPE_HEIGHT = 520;

/** A phone on its side, too low for two rows of tools: one row that scrolls sideways. */
export function singleRowToolbar(viewport: { orientation: 'landscape' | 'portrait'; height: number }): boolean {
  return viewport.orientation === 'landscape' && viewport.height < LOW_LANDSCAPE_HEIGHT;
}
