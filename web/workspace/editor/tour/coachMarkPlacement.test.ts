import { placeCoachMark, type CoachPlacement } from './coachMarkPlacement';

const viewport = { width: 1000, height: 800 };
const tip = { width: 200, height: 60 };

describe('placing a coach mark', () => {
  it.each<[string, CoachPlacement, { top: number; left: number; width: number; height: number }, { top: number; left: number }]>([
    ['below, centred', 'below', { top: 100, left: 400, width: 100, height: 40 }, { top: 148, left: 350 }],
    ['above, centred', 'above', { top: 300, left: 400, width: 100, height: 40 }, { top: 232, left: 350 }],
    ['right, vertically centred', 'right', { top: 300, left: 400, width: 100, height: 40 }, { top: 290, left: 508 }],
    ['left, ending 8 px before the anchor', 'left', { top: 300, left: 900, width: 36, height: 36 }, { top: 288, left: 692 }],
    ['clamped 8 px inside the left and top edges', 'above', { top: 10, left: 0, width: 20, height: 20 }, { top: 8, left: 8 }],
    ['clamped 8 px inside the right and bottom edges', 'below', { top: 780, left: 980, width: 20, height: 20 }, { top: 732, left: 792 }],
  ])('%s', (_name, placement, anchor, expected) => {
    expect(placeCoachMark(anchor, tip, placement, viewport)).toEqual(expected);
  });
});
