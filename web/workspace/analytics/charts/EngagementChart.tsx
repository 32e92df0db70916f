// Tension and pacing scene by scene; scenes that end on a cliffhanger are gold triangles.
import { Fragment, memo } from 'react';
import { Line, LineChart, ReferenceLine, Tooltip, XAxis, YAxis } from 'recharts';
import type { EngagementPoint } from '../model/engagement';
import { AXIS, tickInterval } from './axes';
import { ChartSlot, useMarksDrawn } from './ChartSlot';
import { ChartTooltip } from './ChartTooltip';
import { COLOURS } from './colours';
import { sameChartProps } from './sameChart';
import { useHoverTooltip } from './useHoverTooltip';

interface DotProps {
  cx?: number;
  cy?: number;
  index?: number;
  payload?: EngagementPoint;
}

/** Only a scene that ends on a cliffhanger gets a mark: a dot for each of hundreds of scenes is only weight. */
function TensionDot({ cx, cy, index, payload }: DotProps) {
  if (cx === undefined || cy === undefined || !payload?.cliffhanger) return <Fragment key={index} />;
  return <path key={index} className="analytics-cliffhanger" d={`M${cx},${cy - 6}L${cx + 6},${cy + 5}L${cx - 6},${cy + 5}Z`} fill={COLOURS.gold} />;
}

// Props the chart library compares by identity: the same objects at every drawing.
const MARGIN = { top: 10, right: 12, bottom: 0, left: 0 };
const DOMAIN: [number, number] = [0, 160];
const TICKS = [0, 40, 80, 120, 160];
const tensionDot = (props: DotProps) => <TensionDot {...props} />;

export interface EngagementChartProps {
  points: readonly EngagementPoint[];
  width: number;
  names: { tension: string; pacing: string; ofAvgLength: string };
}

function EngagementChartDrawing({ points, width, names }: EngagementChartProps) {
  const [tooltip, reach] = useHoverTooltip();
  const marks = useMarksDrawn();
  return (
    <div className="analytics-chart__frame" {...reach}>
      <LineChart width={width} height={220} data={points as EngagementPoint[]} margin={MARGIN}>
        <XAxis dataKey="label" {...AXIS} interval={tickInterval(points.length, Math.max(3, Math.floor(width / 110)))} />
        <YAxis domain={DOMAIN} ticks={TICKS} {...AXIS} width={36} allowDataOverflow interval={0} />
        <ReferenceLine y={100} stroke={COLOURS.axis} strokeDasharray="4 4" />
        {tooltip ? (
          <Tooltip
            isAnimationActive={false}
            content={(props) => (
              <ChartTooltip<EngagementPoint>
                {...props}
                lines={(point) => [point.label, `${names.tension}: ${point.tension}/100`, `${names.pacing}: ${point.pacing}% ${names.ofAvgLength}`]}
              />
            )}
          />
        ) : null}
        <Line name={names.tension} dataKey="tension" stroke={COLOURS.rust} strokeWidth={2} dot={tensionDot} isAnimationActive={false} hide={!marks} />
        <Line name={names.pacing} dataKey="pacing" stroke={COLOURS.sage} strokeWidth={2} strokeDasharray="6 4" dot={false} isAnimationActive={false} hide={!marks} />
      </LineChart>
    </div>
  );
}

/** Built once its place nears the viewport, in a turn of its own (ChartSlot); redrawn only when its figures change. */
export const EngagementChart = memo(function EngagementChart(props: EngagementChartProps) {
  return (
    <ChartSlot width={props.width} height={220}>
      <EngagementChartDrawing {...props} />
    </ChartSlot>
  );
}, sameChartProps);
