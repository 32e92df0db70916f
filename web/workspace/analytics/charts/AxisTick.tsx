// An axis label as recharts draws it, less the axis width recharts hands every
// label: given a width, its text component breaks the label into lines and
// measures each word in the page first, a forced layout per word. An axis
// label is one line whatever the width, so the measuring changes nothing on
// screen and cost most of the first drawing of a chart.
import { Text, type TextProps } from 'recharts';
import { AXIS_TICK } from './colours';

interface AxisTickProps extends Omit<TextProps, 'children'> {
  payload?: { value?: unknown };
}

export function AxisTick({ payload, width: _width, ...props }: AxisTickProps) {
  // The class recharts gives its own labels (a label drawn by a function also gets the axis's class).
  return (
    <Text {...props} {...AXIS_TICK} className="recharts-cartesian-axis-tick-value">
      {String(payload?.value ?? '')}
    </Text>
  );
}
