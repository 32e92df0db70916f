// The arithmetic of the pull gesture, apart from the listeners that feed it.

export const PULL_THRESHOLD = 70;

/** The visual pull: half the finger's travel, never beyond 1.6 thresholds. */
export function pullDistance(travel: number, threshold = PULL_THRESHOLD): number {
  if (travel <= 0) return 0;
  return Math.min(travel * 0.5, threshold * 1.6);
}

export function isArmed(distance: number, threshold = PULL_THRESHOLD): boolean {
  return distance >= threshold;
}
