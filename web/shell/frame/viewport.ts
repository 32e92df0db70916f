// Window measurements and the size classes every layout decision reads.
export type ScreenSize = 'mobile' | 'tablet' | 'small-laptop' | 'laptop' | 'desktop' | 'ultrawide';

export interface Viewport {
  width: number;
  height: number;
  screenSize: ScreenSize;
  orientation: 'landscape' | 'portrait';
  isTouchDevice: boolean;
  isSmallScreen: boolean;
  isPhoneScreen: boolean;
  isMobileScreen: boolean;
}

const SIZE_STEPS: readonly [number, ScreenSize][] = [
  [640, 'mobile'],
  [960, 'tablet'],
  [1180, 'small-laptop'],
  [1400, 'laptop'],
  [1920, 'desktop'],
];

export function screenSizeFor(width: number): ScreenSize {
  for (const [below, size] of SIZE_STEPS) if (width < below) return size;
  return 'ultrawide';
}

export function measureViewport(width: number, height: number, isTouchDevice: boolean): Viewport {
  return {
    width,
    height,
    screenSize: screenSizeFor(width),
    orientation: width > height ? 'landscape' : 'portrait',
    isTouchDevice,
    isSmallScreen: width < 1180,
    isPhoneScreen: width < 768,
    isMobileScreen: width < 960,
  };
}

export function detectTouch(win: Window | undefined = typeof window === 'undefined' ? undefined : window): boolean {
  if (!win) return false;
  const points = win.navigator?.maxTouchPoints ?? 0;
  return points > 0 || 'ontouchstart' in win || 'ongesturestart' in win;
}

export function currentViewport(win: Window | undefined = typeof window === 'undefined' ? undefined : window): Viewport {
  if (!win) return measureViewport(1024, 768, false);
  return measureViewport(win.innerWidth, win.innerHeight, detectTouch(win));
}

/** Phone mode: a narrow window, or a tablet-wide one that is too low for the desktop layout. */
export function isPhoneLayout(viewport: Pick<Viewport, 'isPhoneScreen' | 'isMobileScreen' | 'height'>): boolean {
  return viewport.isPhoneScreen || (viewport.isMobileScreen && viewport.height < 500);
}
