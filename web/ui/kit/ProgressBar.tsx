import { clampPercent } from './percent';
import type { HTMLAttributes } from 'react';
import { cx } from './cx';
import { usePrefersReducedMotion } from './hooks';

export interface ProgressBarProps extends HTMLAttributes<HTMLDivElement> {
  value?: number;
  indeterminate?: boolean;
  label?: string;
}

export function ProgressBar({ value, indeterminate = false, label, className, ...rest }: ProgressBarProps) {
  const reducedMotion = usePrefersReducedMotion();
  const percent = clampPercent(value);
  return (
    <div
      role="progressbar"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={indeterminate ? undefined : percent}
      aria-label={label}
      className={cx('qs-progress-bar', indeterminate && !reducedMotion && 'qs-progress-bar--indeterminate', className)}
      {...rest}
    >
      <div className="qs-progress-bar__fill" style={{ width: `${indeterminate ? 100 : percent}%` }} />
    </div>
  );
}
