export const hapticPatterns = {
  'impact-light': 10,
  'impact-medium': 20,
  'impact-heavy': 40,
  selection: 6,
  success: [12, 40, 12],
  warning: 25,
  error: [10, 30, 10, 30, 10],
  light: 10,
  medium: 20,
  heavy: 40,
} as const satisfies Record<string, number | readonly number[]>;

export type HapticPattern = keyof typeof hapticPatterns;

/** True when the device vibrated; a missing or failing facility is simply ignored. */
export function haptic(pattern: HapticPattern = 'light'): boolean {
  try {
    const nav = globalThis.navigator as Navigator | undefined;
    if (!nav || typeof nav.vibrate !== 'function') return false;
    const value = hapticPatterns[pattern];
    return nav.vibrate(typeof value === 'number' ? value : [...value]);
  } catch {
    return false;
  }
}
