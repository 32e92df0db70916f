import type { ButtonHTMLAttributes } from 'react';
import { cx } from './cx';

export interface ToggleProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'onChange'> {
  checked: boolean;
  onChange: (checked: boolean) => void;
  label: string;
  onLabel?: string;
  offLabel?: string;
  disabled?: boolean;
}

export function Toggle({ checked, onChange, label, onLabel = 'On', offLabel = 'Off', disabled, className, ...rest }: ToggleProps) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      disabled={disabled}
      className={cx('qs-toggle', checked && 'is-on', className)}
      onClick={() => {
        if (!disabled) onChange(!checked);
      }}
      {...rest}
    >
      <span className="qs-toggle__thumb" />
      <span className="qs-toggle__label">{checked ? onLabel : offLabel}</span>
    </button>
  );
}
