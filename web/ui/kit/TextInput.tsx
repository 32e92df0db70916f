import { forwardRef, useId, type InputHTMLAttributes, type ReactNode } from 'react';
import { cx } from './cx';

export interface TextInputProps extends InputHTMLAttributes<HTMLInputElement> {
  icon?: ReactNode;
  variant?: 'outlined' | 'filled';
  error?: boolean;
  errorText?: string;
}

export const TextInput = forwardRef<HTMLInputElement, TextInputProps>(function TextInput(
  { icon, variant = 'outlined', error = false, errorText, className, 'aria-describedby': describedBy, ...rest },
  ref,
) {
  const errorId = `${useId()}-err`;
  const inError = error || Boolean(errorText);
  const described = [describedBy, errorText ? errorId : undefined].filter(Boolean).join(' ') || undefined;
  return (
    <div className={cx('qs-input-wrap', `qs-input-wrap--${variant}`, inError && 'qs-input-wrap--error', className)}>
      {icon ? (
        <span className="qs-input-icon" aria-hidden="true">
          {icon}
        </span>
      ) : null}
      <input ref={ref} className="qs-input" aria-invalid={inError || undefined} aria-describedby={described} {...rest} />
      {errorText ? (
        <span id={errorId} className="qs-input-error" role="alert">
          {errorText}
        </span>
      ) : null}
    </div>
  );
});
