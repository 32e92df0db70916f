// The bar chart of words per day. It carries recharts, so the panel loads it
// on its own and the dashboard's chunk stays small. A day without writing
// has no bar; the axes name the days and the word counts, so an empty
// fortnight reads as one.
import { Bar, BarChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import { chartAxisTicks, chartMax, type ChartBar } from '../model/chartSeries';

function BarTooltip({ active, payload, formatNumber }: { active?: boolean; payload?: { payload: ChartBar }[]; formatNumber(n: number): string }) {
  if (!active || !payload?.length) return null;
  const bar = payload[0].payload;
  return <div className="qs-dash-chart-tip">{`${bar.date}: ${formatNumber(bar.total)}`}</div>;
}

export interface ActivityChartProps {
  bars: ChartBar[];
  /** The bars' strip, without the axes. */
  height: number;
  /** The language tag day names are written in. */
  languageTag: string;
  formatNumber(value: number): string;
}

/** Room for the day labels under the strip and for the top label above it. */
export const DAY_AXIS_HEIGHT = 22;
const TOP_ROOM = 8;
const TICK = { fill: 'var(--qs-muted)', fontSize: 11 };

export default function ActivityChart({ bars, height, languageTag, formatNumber }: ActivityChartProps) {
  const max = chartMax(bars);
  const ticks = chartAxisTicks(max, bars.some((bar) => bar.total > 0));
  const wordsAt = new Map(ticks.map((tick) => [tick.percent, tick.words]));
  const dayFormat = new Intl.DateTimeFormat(languageTag, { day: 'numeric', month: 'short' });
  // The keys are local dates: read them at local noon, so no time zone moves the day.
  const dayLabel = (date: string) => dayFormat.format(new Date(`${date}T12:00:00`));
  return (
    <ResponsiveContainer width="100%" height={height + DAY_AXIS_HEIGHT + TOP_ROOM}>
      <BarChart data={bars} margin={{ top: TOP_ROOM, right: 4, bottom: 0, left: 0 }} barCategoryGap={2}>
        <defs>
          <linearGradient id="qs-dash-bar-fill" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor="var(--qs-gold2, #e8c36a)" />
            <stop offset="100%" stopColor="var(--qs-gold, #d4a847)" />
          </linearGradient>
        </defs>
        <XAxis
          dataKey="date"
          height={DAY_AXIS_HEIGHT}
          tickFormatter={dayLabel}
          interval="preserveStartEnd"
          minTickGap={8}
          tickLine={false}
          axisLine={{ stroke: 'var(--qs-line)' }}
          tick={TICK}
        />
        <YAxis
          domain={[0, 100]}
          ticks={ticks.map((tick) => tick.percent)}
          tickFormatter={(percent: number) => formatNumber(wordsAt.get(percent) ?? 0)}
          width={44}
          tickLine={false}
          axisLine={false}
          tick={TICK}
        />
        <Tooltip content={<BarTooltip formatNumber={formatNumber} />} cursor={false} isAnimationActive={false} />
        <Bar dataKey="heightPercent" radius={[4, 4, 0, 0]} fill="url(#qs-dash-bar-fill)" fillOpacity={0.85} isAnimationActive={false} />
      </BarChart>
    </ResponsiveContainer>
  );
}
