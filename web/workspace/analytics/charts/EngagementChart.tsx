// Tension and pacing scene by scene; scenes that end on a cliffhanger are gold triangles.
import { CartesianGrid, Line, LineChart, ReferenceLine, Tooltip, XAxis, YAxis } from 'recharts';
import type { EngagementPoint } from '../model/engagement';
import { AXIS_TICK, COLOURS } from './colours';
import { ChartTooltip } from './ChartTooltip';

interface DotProps {
  cx?: number;
  cy?: number;
  index?: number;
  payload?: EngagementPoint;
}

function TensionDot({ cx, cy, index, payload }: DotProps) {
  if (cx === undefined || cy === undefined) return <g key={index} />;
  if (payload?.cliffhanger) {
    return <path key={index} className="analytics-cliffhanger" d={`M${cx},${cy - 6}L${cx + 6},${cy + 5}L${cx - 6},${cy + 5}Z`} fill={COLOURS.gold} />;
  }
  return <circle key={index} cx={cx} cy={cy} r={2.5} fill={COLOURS.rust} />;
}

export interface EngagementChartProps {
  points: readonly EngagementPoint[];
  width: number;
  names: { tension: string; pacing: string; ofAvgLength: string };
}

export function EngagementChart({ points, width, names }: EngagementChartProps) {
  return (
    <LineChart width={width} height={220} data={[...points]} margin={{ top: 10, right: 12, bottom: 0, left: 0 }}>
      <CartesianGrid vertical={false} stroke={COLOURS.grid} />
      <XAxis dataKey="label" tick={AXIS_TICK} stroke={COLOURS.axis} tickLine={false} />
      <YAxis domain={[0, 160]} ticks={[0, 40, 80, 120, 160]} tick={AXIS_TICK} stroke={COLOURS.axis} width={36} allowDataOverflow tickLine={false} />
      <ReferenceLine y={100} stroke={COLOURS.axis} strokeDasharray="4 4" />
      <Tooltip
        isAnimationActive={false}
        content={(props) => (
          <ChartTooltip<EngagementPoint>
            {...props}
            lines={(point) => [point.label, `${names.tension}: ${point.tension}/100`, `${names.pacing}: ${point.pacing}% ${names.ofAvgLength}`]}
          />
        )}
      />
      <Line name={names.tension} dataKey="tension" stroke={COLOURS.rust} strokeWidth={2} dot={(props: DotProps) => <TensionDot {...props} />} isAnimationActive={false} />
      <Line name={names.pacing} dataKey="pacing" stroke={COLOURS.sage} strokeWidth={2} strokeDasharray="6 4" dot={false} isAnimationActive={false} />
    </LineChart>
  );
}
