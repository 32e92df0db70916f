import { forwardRef, type ButtonHTMLAttributes, type ReactNode } from 'react';
import { cx } from './cx';

export type ButtonVariant = 'primary' | 'secondary' | 'ghost' | 'danger';
export type ButtonSize = 'xs' | 'sm' | 'md' | 'lg';

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  icon?: ReactNode;
  iconPosition?: 'left' | 'right';
  iconOnly?: boolean;
}

/** A kit button is type "button" unless the caller says otherwise, so it never submits a form by accident. */
export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { variant = 'secondary', size = 'md', icon, iconPosition = 'left', iconOnly = false, className, children, type = 'button', ...rest },
  ref,
) {
  const classes = cx('qs-btn', `qs-btn--${variant}`, `qs-btn--${size}`, iconOnly && 'qs-btn--icon-only', className);
  if (!icon) {
    return (
      <button ref={ref} type={type} className={classes} {...rest}>
        {iconOnly ? null : children}
      </button>
    );
  }
  const iconSpan = <span className={`qs-btn__icon qs-btn__icon--${iconPosition}`}>{icon}</span>;
  return (
    <button ref={ref} type={type} className={classes} {...rest}>
      {iconPosition === 'left' && iconSpan}
      {!iconOnly && <span className="qs-btn__label">{children}</span>}
      {iconPosition === 'right' && iconSpan}
    </button>
  );
});
