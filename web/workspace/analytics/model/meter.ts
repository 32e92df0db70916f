// The colour of a meter's bar: how close its figure is to the figure's goal.
export type MeterGoal = 'high' | 'low' | 'middle';
export type MeterColour = 'sage' | 'gold' | 'rust';

export function meterPercent(value: number): number {
  return Math.max(0, Math.min(100, Math.round(value)));
}

const BY_GOAL: Record<MeterGoal, (p: number) => MeterColour> = {
  high: (p) => (p >= 60 ? 'sage' : p >= 35 ? 'gold' : 'rust'),
  low: (p) => (p <= 20 ? 'sage' : p <= 40 ? 'gold' : 'rust'),
  middle: (p) => (Math.abs(p - 50) <= 20 ? 'sage' : Math.abs(p - 50) <= 35 ? 'gold' : 'rust'),
};

export function meterColour(value: number, goal?: MeterGoal): MeterColour {
  return goal ? BY_GOAL[goal](meterPercent(value)) : 'gold';
}

/** Reading ease: sage from 70, gold from 50. Vocabulary diversity: sage from 40, gold from 25. */
export function bandColour(value: number, sageFrom: number, goldFrom: number): MeterColour {
  return value >= sageFrom ? 'sage' : value >= goldFrom ? 'gold' : 'rust';
}
