// The format bar over the on-screen keyboard: when it moves, how far up, and
// the room kept free below the text.
import { formatBarPlacement, singleRowToolbar, type ViewportMeasure } from './formatBarPlacement';

const phone = (fields: Partial<ViewportMeasure>): ViewportMeasure => ({
  innerHeight: 844,
  viewportHeight: 844,
  viewportTop: 0,
  viewportScale: 1,
  touch: true,
  editableFocused: true,
  ...fields,
});

describe('format bar placement', () => {
  it.each([
    ['no keyboard: the viewport fills the window', phone({}), false, null],
    ['a keyboard of 336 px', phone({ viewportHeight: 508 }), false, { bottom: 336, textRoom: 56 }],
    ['a keyboard of 336 px with the second row open', phone({ viewportHeight: 508 }), true, { bottom: 336, textRoom: 104 }],
    ['the viewport scrolled down 120 px over a 336 px keyboard', phone({ viewportHeight: 508, viewportTop: 120 }), false, { bottom: 216, textRoom: 56 }],
    ['exactly 50 px uncovered is not a keyboard', phone({ viewportHeight: 794 }), false, null],
    ['51 px uncovered is one', phone({ viewportHeight: 793 }), false, { bottom: 51, textRoom: 56 }],
    ['no field focused', phone({ viewportHeight: 508, editableFocused: false }), false, null],
    ['a desktop window without touch', phone({ viewportHeight: 508, touch: false }), false, null],
    ['a page pinched in, not covered', phone({ viewportHeight: 422, viewportScale: 2 }), false, null],
  ])('%s', (_label, measure, expanded, expected) => {
    expect(formatBarPlacement(measure, expanded)).toEqual(expected);
  });
});

describe('the one-row toolbar', () => {
  it.each([
    ['landscape 844 × 390', 'landscape', 390, true],
    ['landscape 1024 × 519', 'landscape', 519, true],
    ['landscape 1024 × 520', 'landscape', 520, false],
    ['portrait 390 × 480', 'portrait', 480, false],
  ] as const)('%s', (_label, orientation, height, oneRow) => {
    expect(singleRowToolbar({ orientation, height })).toBe(oneRow);
  });
});
