// The score of the last eight weeks, with the bands of grade C and B marked.
import { CartesianGrid, Line, LineChart, ReferenceLine, Tooltip, XAxis, YAxis } from 'recharts';
import type { TrendPoint } from '../model/scoreboard';
import { AXIS_TICK, COLOURS } from './colours';
import { ChartTooltip } from './ChartTooltip';

export function TrendChart({ points, width }: { points: readonly TrendPoint[]; width: number }) {
  return (
    <LineChart width={width} height={120} data={[...points]} margin={{ top: 8, right: 12, bottom: 0, left: 0 }}>
      <CartesianGrid vertical={false} stroke={COLOURS.grid} />
      <XAxis dataKey="label" tick={AXIS_TICK} stroke={COLOURS.axis} tickLine={false} />
      <YAxis domain={[0, 100]} ticks={[0, 50, 100]} tick={AXIS_TICK} stroke={COLOURS.axis} width={32} tickLine={false} />
      <ReferenceLine y={60} stroke={COLOURS.axis} strokeDasharray="4 4" />
      <ReferenceLine y={75} stroke={COLOURS.axis} strokeDasharray="4 4" />
      <Tooltip isAnimationActive={false} content={(props) => <ChartTooltip<TrendPoint> {...props} lines={(point) => [`${point.score}/100`]} />} />
      <Line type="monotone" dataKey="score" stroke={COLOURS.gold} strokeWidth={2} dot={{ r: 3, fill: COLOURS.gold }} isAnimationActive={false} />
    </LineChart>
  );
}
