// The first chart a page builds runs most of the chart library's code for the
// first time, and the engine compiles each function as it is first called:
// that one drawing took as long as three later ones, a long task of its own.
// Before the first chart, small hidden charts run that code a part at a time,
// each in a page turn of its own (hooks/pageTurns.ts), so no turn pays for it all.
import type { ReactElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { Bar, BarChart, Line, LineChart, ReferenceLine, XAxis, YAxis } from 'recharts';
import { AXIS } from './axes';
import { BarShape } from './BarShape';
import { COLOURS } from './colours';

const SAMPLE = [
  { label: 'a', value: 1, fill: COLOURS.gold },
  { label: 'b', value: 2, fill: COLOURS.sage },
];
const NONE: typeof SAMPLE = [];
const SIZE = { width: 120, height: 60 } as const;
const xAxis = <XAxis key="x" dataKey="label" {...AXIS} interval={0} />;
const yAxis = <YAxis key="y" {...AXIS} width={32} interval={0} />;
const bars = (hide: boolean) => <Bar key="bars" dataKey="value" shape={BarShape} isAnimationActive={false} hide={hide} />;
const lines = [
  <ReferenceLine key="reference" y={1} stroke={COLOURS.axis} strokeDasharray="4 4" />,
  <Line key="line" type="monotone" dataKey="value" stroke={COLOURS.gold} dot={{ r: 3, fill: COLOURS.gold }} isAnimationActive={false} />,
];

/**
 * Each step adds a little to the chart before: its frame, each axis, the
 * axes' figures, bars kept hidden, then drawn; then a line chart the same
 * way. A step redraws the chart of the step before, so each runs only the
 * code that is new to it.
 */
const STEPS: ReactElement[] = [
  <BarChart {...SIZE} data={NONE} />,
  <BarChart {...SIZE} data={NONE}>
    {xAxis}
  </BarChart>,
  <BarChart {...SIZE} data={NONE}>
    {xAxis}
    {yAxis}
  </BarChart>,
  <BarChart {...SIZE} data={SAMPLE}>
    {xAxis}
    {yAxis}
  </BarChart>,
  <BarChart {...SIZE} data={SAMPLE}>
    {xAxis}
    {yAxis}
    {bars(true)}
  </BarChart>,
  <BarChart {...SIZE} data={SAMPLE}>
    {xAxis}
    {yAxis}
    {bars(false)}
  </BarChart>,
  <LineChart {...SIZE} data={NONE}>
    {xAxis}
    {yAxis}
    {lines}
  </LineChart>,
  <LineChart {...SIZE} data={SAMPLE}>
    {xAxis}
    {yAxis}
    {lines}
  </LineChart>,
];

let warmed = false;

/**
 * The turns that warm the charts' code, once in the page's life (none after):
 * each draws one step into a hidden place, the last takes the place away.
 */
export function warmUpTurns(): Array<() => void> {
  if (warmed || typeof document === 'undefined') return [];
  warmed = true;
  let place: HTMLDivElement | null = null;
  let root: Root | null = null;
  const draw = (step: ReactElement) => () => {
    if (!place) {
      place = document.createElement('div');
      place.className = 'analytics-chart-warmup';
      place.setAttribute('aria-hidden', 'true');
      document.body.append(place);
      root = createRoot(place);
    }
    root!.render(step);
  };
  const clear = () => {
    root?.unmount();
    place?.remove();
    root = null;
    place = null;
  };
  return [...STEPS.map(draw), clear];
}
