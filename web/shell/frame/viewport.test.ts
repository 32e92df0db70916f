import { isPhoneLayout, measureViewport, screenSizeFor } from './viewport';

describe('screen size classes', () => {
  it.each([
    [320, 'mobile'],
    [639, 'mobile'],
    [640, 'tablet'],
    [959, 'tablet'],
    [960, 'small-laptop'],
    [1179, 'small-laptop'],
    [1180, 'laptop'],
    [1399, 'laptop'],
    [1400, 'desktop'],
    [1919, 'desktop'],
    [1920, 'ultrawide'],
  ])('%i px is %s', (width, size) => {
    expect(screenSizeFor(width)).toBe(size);
  });

  it.each([
    [767, 1000, { isPhoneScreen: true, isMobileScreen: true, isSmallScreen: true, orientation: 'portrait' }],
    [768, 500, { isPhoneScreen: false, isMobileScreen: true, isSmallScreen: true, orientation: 'landscape' }],
    [1179, 800, { isPhoneScreen: false, isMobileScreen: false, isSmallScreen: true, orientation: 'landscape' }],
    [1180, 1180, { isPhoneScreen: false, isMobileScreen: false, isSmallScreen: false, orientation: 'portrait' }],
  ])('%i by %i has the flags %o', (width, height, flags) => {
    expect(measureViewport(width, height, false)).toMatchObject(flags);
  });
});

describe('layout choice', () => {
  it.each([
    [900, 450, true],
    [900, 700, false],
    [700, 900, true],
    [960, 400, false],
    [1400, 900, false],
  ])('%i by %i is phone mode: %s', (width, height, phone) => {
    expect(isPhoneLayout(measureViewport(width, height, false))).toBe(phone);
  });
});
