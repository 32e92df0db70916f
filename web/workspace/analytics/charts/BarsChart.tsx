// A bar chart of labelled figures, each bar in its own colour.
import { Bar, BarChart, CartesianGrid, Cell, Tooltip, XAxis, YAxis } from 'recharts';
import { AXIS_TICK, COLOURS, type ColourName } from './colours';
import { ChartTooltip } from './ChartTooltip';

export interface BarDatum {
  label: string;
  value: number;
  colour: ColourName;
}

export interface BarsChartProps {
  data: readonly BarDatum[];
  width: number;
  height: number;
  /** The tooltip's text for a bar. */
  describe: (bar: BarDatum) => string;
}

export function BarsChart({ data, width, height, describe }: BarsChartProps) {
  return (
    <BarChart width={width} height={height} data={[...data]} margin={{ top: 8, right: 8, bottom: 0, left: 0 }}>
      <CartesianGrid vertical={false} stroke={COLOURS.grid} />
      <XAxis dataKey="label" tick={AXIS_TICK} stroke={COLOURS.axis} interval={0} tickLine={false} />
      <YAxis tick={AXIS_TICK} stroke={COLOURS.axis} width={44} allowDecimals={false} tickLine={false} />
      <Tooltip cursor={{ fill: 'var(--qs-overlay-04)' }} isAnimationActive={false} content={(props) => <ChartTooltip<BarDatum> {...props} lines={(bar) => [describe(bar)]} />} />
      <Bar dataKey="value" radius={[4, 4, 0, 0]} isAnimationActive={false}>
        {data.map((bar, index) => (
          <Cell key={index} fill={COLOURS[bar.colour]} />
        ))}
      </Bar>
    </BarChart>
  );
}
