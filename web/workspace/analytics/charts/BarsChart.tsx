// A bar chart of labelled figures, each bar in its own colour.
import { memo, useMemo } from 'react';
import { Bar, BarChart, Tooltip, XAxis, YAxis } from 'recharts';
import { AXIS, tickInterval } from './axes';
import { BarShape } from './BarShape';
import { ChartSlot, useMarksDrawn } from './ChartSlot';
import { ChartTooltip } from './ChartTooltip';
import { COLOURS, type ColourName } from './colours';
import { sameChartProps } from './sameChart';
import { useHoverTooltip } from './useHoverTooltip';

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

// Props the chart library compares by identity: the same objects at every drawing.
const MARGIN = { top: 8, right: 8, bottom: 0, left: 0 };
const CURSOR = { fill: 'var(--qs-overlay-04)' };

function BarsChartDrawing({ data, width, height, describe }: BarsChartProps) {
  const [tooltip, reach] = useHoverTooltip();
  const marks = useMarksDrawn();
  // Each bar's fill travels in its entry: the library reads no cell element per bar at each drawing.
  const painted = useMemo(() => data.map((bar) => ({ ...bar, fill: COLOURS[bar.colour] })), [data]);
  return (
    <div className="analytics-chart__frame" {...reach}>
      <BarChart width={width} height={height} data={painted} margin={MARGIN}>
        <XAxis dataKey="label" {...AXIS} interval={tickInterval(data.length, Math.max(4, Math.floor(width / 40)))} />
        {/* Its figures come with the bars: without them the axis has no range yet. */}
        <YAxis {...AXIS} tick={marks ? AXIS.tick : false} width={44} allowDecimals={false} interval={0} />
        {tooltip ? (
          <Tooltip cursor={CURSOR} isAnimationActive={false} content={(props) => <ChartTooltip<BarDatum> {...props} lines={(bar) => [describe(bar)]} />} />
        ) : null}
        <Bar dataKey="value" shape={BarShape} isAnimationActive={false} hide={!marks} />
      </BarChart>
    </div>
  );
}

/** Built once its place nears the viewport, in a turn of its own (ChartSlot); redrawn only when its figures change (functions among the props are not compared). */
export const BarsChart = memo(function BarsChart(props: BarsChartProps) {
  return (
    <ChartSlot width={props.width} height={props.height}>
      <BarsChartDrawing {...props} />
    </ChartSlot>
  );
}, sameChartProps);
