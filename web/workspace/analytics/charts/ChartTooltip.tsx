// The one tooltip every chart of the page shows, in the theme's tooltip colours.
import type { ReactNode } from 'react';

interface TooltipEntry {
  payload?: unknown;
}

export interface ChartTooltipProps<Row> {
  active?: boolean;
  payload?: readonly TooltipEntry[];
  /** The lines to show for the hovered row. */
  lines: (row: Row) => ReactNode[];
}

export function ChartTooltip<Row>({ active, payload, lines }: ChartTooltipProps<Row>) {
  const row = payload?.[0]?.payload as Row | undefined;
  if (!active || !row) return null;
  return (
    <div className="analytics-tooltip">
      {lines(row).map((line, index) => (
        <div key={index}>{line}</div>
      ))}
    </div>
  );
}
