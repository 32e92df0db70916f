// Small pieces every section of the page uses: the section frame, a meter,
// and the hidden table that gives a chart's figures to assistive technology.
import { memo, type ReactNode } from 'react';
import { meterColour, meterPercent, type MeterGoal } from '../model/meter';
import { COLOURS } from '../charts/colours';
import { sameChartProps } from '../charts/sameChart';

export interface SectionProps {
  title: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
  className?: string;
  sectionRef?: (node: HTMLElement | null) => void;
  children: ReactNode;
}

export function Section({ title, subtitle, actions, className, sectionRef, children }: SectionProps) {
  return (
    <section ref={sectionRef} className={`analytics-section${className ? ` ${className}` : ''}`}>
      <header className="analytics-section__head">
        <div>
          <h2 className="analytics-section__title">{title}</h2>
          {subtitle ? <p className="analytics-section__subtitle">{subtitle}</p> : null}
        </div>
        {actions ? <div className="analytics-section__actions">{actions}</div> : null}
      </header>
      {children}
    </section>
  );
}

export interface MeterProps {
  label: ReactNode;
  value: number;
  unit?: string;
  goal?: MeterGoal;
  title?: string;
}

export function Meter({ label, value, unit = '%', goal, title }: MeterProps) {
  const width = meterPercent(value);
  const colour = meterColour(value, goal);
  return (
    <div className="analytics-meter" title={title} data-colour={colour}>
      <div className="analytics-meter__row">
        <span className="analytics-meter__label">{label}</span>
        <span className="analytics-meter__value">
          {value}
          {unit}
        </span>
      </div>
      <div className="analytics-meter__track">
        <div className="analytics-meter__bar" style={{ width: `${width}%`, background: COLOURS[colour] }} />
      </div>
    </div>
  );
}

export interface HiddenTableProps {
  caption: string;
  columns: readonly string[];
  /** Plain figures: the table is compared by them to skip drawing it again. */
  rows: readonly (readonly (string | number)[])[];
}

/**
 * Every chart's figures as a table that screen readers read and nobody sees.
 * It sits far above the page, where it is never scrolled into view, so the
 * engine skips laying out its rows (hundreds, for a tension curve of every
 * scene) while they stay in the accessibility tree. Drawn again only when
 * its figures change.
 */
export const HiddenTable = memo(function HiddenTable({ caption, columns, rows }: HiddenTableProps) {
  return (
    <div className="analytics-a11y-table">
      <table>
        <caption>{caption}</caption>
        <thead>
          <tr>
            {columns.map((column) => (
              <th key={column} scope="col">
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row, index) => (
            <tr key={index}>
              {row.map((cell, cellIndex) => (
                <td key={cellIndex}>{cell}</td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}, sameChartProps);
