// The detail panel's width and the offset it is dragged by.
export const PANEL_DEFAULT_WIDTH = 300;
export const PANEL_MIN_WIDTH = 200;
export const PANEL_MAX_WIDTH = 520;
/** How much of the panel stays on screen however far it is dragged. */
export const PANEL_GRIP = 48;

export interface Offset {
  x: number;
  y: number;
}

export function clampPanelWidth(width: number): number {
  return Math.min(PANEL_MAX_WIDTH, Math.max(PANEL_MIN_WIDTH, Math.round(width)));
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

export function clampPanelOffset(offset: Offset, panel: { width: number; height: number }, window: { width: number; height: number }): Offset {
  return {
    x: clamp(offset.x, -(panel.width - PANEL_GRIP), window.width - PANEL_GRIP),
    y: clamp(offset.y, -(panel.height - PANEL_GRIP), window.height - PANEL_GRIP),
  };
}
