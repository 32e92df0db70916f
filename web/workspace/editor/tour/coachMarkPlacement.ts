// Where an anchored tip sits: 8 px from its anchor on the chosen side, then
// kept 8 px inside the viewport.

export type CoachPlacement = 'below' | 'right' | 'left' | 'above';

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

export const COACH_GAP = 8;
/** The size assumed before the tip has been measured. */
export const COACH_DEFAULT_SIZE = { width: 200, height: 60 };

export function placeCoachMark(
  anchor: Box,
  tip: { width: number; height: number },
  placement: CoachPlacement,
  viewport: { width: number; height: number },
): { top: number; left: number } {
  const centreX = anchor.left + anchor.width / 2 - tip.width / 2;
  const centreY = anchor.top + anchor.height / 2 - tip.height / 2;
  const spot = {
    below: { top: anchor.top + anchor.height + COACH_GAP, left: centreX },
    above: { top: anchor.top - COACH_GAP - tip.height, left: centreX },
    right: { top: centreY, left: anchor.left + anchor.width + COACH_GAP },
    left: { top: centreY, left: anchor.left - COACH_GAP - tip.width },
  }[placement];
  const clamp = (value: number, max: number) => Math.max(COACH_GAP, Math.min(value, max));
  return {
    top: clamp(spot.top, viewport.height - tip.height - COACH_GAP),
    left: clamp(spot.left, viewport.width - tip.width - COACH_GAP),
  };
}
