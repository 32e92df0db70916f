// Vocabulary diversity, sentence length and sentence variety of each snapshot, oldest first.
import { CartesianGrid, Legend, Line, LineChart, Tooltip, XAxis, YAxis } from 'recharts';
import { AXIS_TICK, COLOURS } from './colours';
import { ChartTooltip } from './ChartTooltip';

export interface EvolutionRow {
  label: string;
  ttr: number;
  avgSentenceLen: number;
  sentenceLenCV: number;
}

export interface StyleEvolutionChartProps {
  rows: readonly EvolutionRow[];
  width: number;
  names: { ttr: string; avgSentenceLen: string; sentenceLenCV: string };
}

export function StyleEvolutionChart({ rows, width, names }: StyleEvolutionChartProps) {
  return (
    <LineChart width={width} height={200} data={[...rows]} margin={{ top: 8, right: 12, bottom: 0, left: 0 }}>
      <CartesianGrid vertical={false} stroke={COLOURS.grid} />
      <XAxis dataKey="label" tick={AXIS_TICK} stroke={COLOURS.axis} tickLine={false} />
      <YAxis tick={AXIS_TICK} stroke={COLOURS.axis} width={36} tickLine={false} />
      <Tooltip
        isAnimationActive={false}
        content={(props) => (
          <ChartTooltip<EvolutionRow>
            {...props}
            lines={(row) => [row.label, `${names.ttr}: ${row.ttr}`, `${names.avgSentenceLen}: ${row.avgSentenceLen}`, `${names.sentenceLenCV}: ${row.sentenceLenCV}`]}
          />
        )}
      />
      <Legend wrapperStyle={{ fontSize: 12 }} />
      <Line name={names.ttr} dataKey="ttr" stroke={COLOURS.sage} strokeWidth={2} isAnimationActive={false} />
      <Line name={names.avgSentenceLen} dataKey="avgSentenceLen" stroke={COLOURS.gold} strokeWidth={2} strokeDasharray="6 4" isAnimationActive={false} />
      <Line name={names.sentenceLenCV} dataKey="sentenceLenCV" stroke={COLOURS.accent} strokeWidth={2} strokeDasharray="2 4" isAnimationActive={false} />
    </LineChart>
  );
}
