// Axis settings every chart shares. A numeric tick interval spares recharts
// from measuring each label's text in the page, which forces a layout per label;
// the label itself is drawn without measuring (AxisTick).
import { AxisTick } from './AxisTick';
import { COLOURS } from './colours';

/** Labels shown along an axis of `count` categories: at most about `most` of them. */
export function tickInterval(count: number, most = 12): number {
  return Math.max(0, Math.ceil(count / most) - 1);
}

export const AXIS = { tick: AxisTick, stroke: COLOURS.axis, tickLine: false } as const;
