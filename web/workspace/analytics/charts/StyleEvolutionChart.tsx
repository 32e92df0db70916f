// Vocabulary diversity, sentence length and sentence variety of each snapshot, oldest first.
import { memo } from 'react';
import { Line, LineChart, Tooltip, XAxis, YAxis } from 'recharts';
import { AXIS, tickInterval } from './axes';
import { ChartSlot, useMarksDrawn } from './ChartSlot';
import { ChartTooltip } from './ChartTooltip';
import { COLOURS } from './colours';
import { sameChartProps } from './sameChart';
import { useHoverTooltip } from './useHoverTooltip';

export interface EvolutionRow {
  label: string;
  ttr: number;
  avgSentenceLen: number;
  sentenceLenCV: number;
}

// The same object at every drawing: the chart library compares it by identity.
const MARGIN = { top: 8, right: 12, bottom: 0, left: 0 };

export interface StyleEvolutionChartProps {
  rows: readonly EvolutionRow[];
  width: number;
  names: { ttr: string; avgSentenceLen: string; sentenceLenCV: string };
}

function StyleEvolutionChartDrawing({ rows, width, names }: StyleEvolutionChartProps) {
  const [tooltip, reach] = useHoverTooltip();
  const marks = useMarksDrawn();
  return (
    <div className="analytics-chart__frame" {...reach}>
      <LineChart width={width} height={200} data={rows as EvolutionRow[]} margin={MARGIN}>
        <XAxis dataKey="label" {...AXIS} interval={tickInterval(rows.length, Math.max(3, Math.floor(width / 90)))} />
        {/* Its figures come with the lines: without them the axis has no range yet. */}
        <YAxis {...AXIS} tick={marks ? AXIS.tick : false} width={36} interval={0} />
        {tooltip ? (
          <Tooltip
            isAnimationActive={false}
            content={(props) => (
              <ChartTooltip<EvolutionRow>
                {...props}
                lines={(row) => [row.label, `${names.ttr}: ${row.ttr}`, `${names.avgSentenceLen}: ${row.avgSentenceLen}`, `${names.sentenceLenCV}: ${row.sentenceLenCV}`]}
              />
            )}
          />
        ) : null}
        <Line name={names.ttr} dataKey="ttr" stroke={COLOURS.sage} strokeWidth={2} isAnimationActive={false} hide={!marks} />
        <Line name={names.avgSentenceLen} dataKey="avgSentenceLen" stroke={COLOURS.gold} strokeWidth={2} strokeDasharray="6 4" isAnimationActive={false} hide={!marks} />
        <Line name={names.sentenceLenCV} dataKey="sentenceLenCV" stroke={COLOURS.accent} strokeWidth={2} strokeDasharray="2 4" isAnimationActive={false} hide={!marks} />
      </LineChart>
      <ul className="analytics-legend" aria-hidden="true">
        <li className="analytics-legend__vocabulary">{names.ttr}</li>
        <li className="analytics-legend__sentence">{names.avgSentenceLen}</li>
        <li className="analytics-legend__variety">{names.sentenceLenCV}</li>
      </ul>
    </div>
  );
}

/** Built once its place nears the viewport, in a turn of its own (ChartSlot); redrawn only when its figures change. */
export const StyleEvolutionChart = memo(function StyleEvolutionChart(props: StyleEvolutionChartProps) {
  return (
    <ChartSlot width={props.width} height={200}>
      <StyleEvolutionChartDrawing {...props} />
    </ChartSlot>
  );
}, sameChartProps);
