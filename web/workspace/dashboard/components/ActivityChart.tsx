// The bar chart of words per day. It carries recharts, so the panel loads it
// on its own and the dashboard's chunk stays small.
import { Bar, BarChart, Cell, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import type { ChartBar } from '../model/chartSeries';

function BarTooltip({ active, payload }: { active?: boolean; payload?: { payload: ChartBar }[] }) {
  if (!active || !payload?.length) return null;
  const bar = payload[0].payload;
  return <div className="qs-dash-chart-tip">{`${bar.date}: ${bar.total}`}</div>;
}

export interface ActivityChartProps {
  bars: ChartBar[];
  height: number;
}

export default function ActivityChart({ bars, height }: ActivityChartProps) {
  return (
    <ResponsiveContainer width="100%" height={height}>
      <BarChart data={bars} margin={{ top: 0, right: 0, bottom: 0, left: 0 }} barCategoryGap={2}>
        <defs>
          <linearGradient id="qs-dash-bar-fill" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor="var(--qs-gold2, #e8c36a)" />
            <stop offset="100%" stopColor="var(--qs-gold, #d4a847)" />
          </linearGradient>
        </defs>
        <XAxis dataKey="date" hide />
        <YAxis domain={[0, 100]} hide />
        <Tooltip content={<BarTooltip />} cursor={false} isAnimationActive={false} />
        <Bar dataKey="heightPercent" radius={[4, 4, 0, 0]} isAnimationActive={false}>
          {bars.map((bar) => (
            <Cell key={bar.date} fill="url(#qs-dash-bar-fill)" fillOpacity={0.85} />
          ))}
        </Bar>
      </BarChart>
    </ResponsiveContainer>
  );
}
