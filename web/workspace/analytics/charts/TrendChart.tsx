// The score of the last eight weeks, with the bands of grade C and B marked.
import { memo } from 'react';
import { Line, LineChart, ReferenceLine, Tooltip, XAxis, YAxis } from 'recharts';
import type { TrendPoint } from '../model/scoreboard';
import { AXIS } from './axes';
import { ChartSlot, useMarksDrawn } from './ChartSlot';
import { ChartTooltip } from './ChartTooltip';
import { COLOURS } from './colours';
import { sameChartProps } from './sameChart';
import { useHoverTooltip } from './useHoverTooltip';

// Props the chart library compares by identity: the same objects at every drawing.
const MARGIN = { top: 8, right: 12, bottom: 0, left: 0 };
const DOMAIN: [number, number] = [0, 100];
const TICKS = [0, 50, 100];
const DOT = { r: 3, fill: COLOURS.gold };

function TrendChartDrawing({ points, width }: { points: readonly TrendPoint[]; width: number }) {
  const [tooltip, reach] = useHoverTooltip();
  const marks = useMarksDrawn();
  return (
    <div className="analytics-chart__frame" {...reach}>
      <LineChart width={width} height={120} data={points as TrendPoint[]} margin={MARGIN}>
        <XAxis dataKey="label" {...AXIS} interval={0} />
        <YAxis domain={DOMAIN} ticks={TICKS} {...AXIS} width={32} interval={0} />
        <ReferenceLine y={60} stroke={COLOURS.axis} strokeDasharray="4 4" />
        <ReferenceLine y={75} stroke={COLOURS.axis} strokeDasharray="4 4" />
        {tooltip ? <Tooltip isAnimationActive={false} content={(props) => <ChartTooltip<TrendPoint> {...props} lines={(point) => [`${point.score}/100`]} />} /> : null}
        <Line type="monotone" dataKey="score" stroke={COLOURS.gold} strokeWidth={2} dot={DOT} isAnimationActive={false} hide={!marks} />
      </LineChart>
    </div>
  );
}

/** Built once its place nears the viewport, in a turn of its own (ChartSlot); redrawn only when its figures change. */
export const TrendChart = memo(function TrendChart(props: { points: readonly TrendPoint[]; width: number }) {
  return (
    <ChartSlot width={props.width} height={120}>
      <TrendChartDrawing {...props} />
    </ChartSlot>
  );
}, sameChartProps);
