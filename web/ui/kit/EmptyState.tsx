import type { HTMLAttributes, ReactNode } from 'react';
import { Button } from './Button';
import { cx } from './cx';

export interface CallToAction {
  label: string;
  onClick: () => void;
}

export interface EmptyStateProps extends Omit<HTMLAttributes<HTMLDivElement>, 'title'> {
  illustration?: ReactNode;
  title: ReactNode;
  body?: ReactNode;
  primaryCta?: CallToAction;
  secondaryCta?: CallToAction;
}

const RULES = `.qs-empty-state{display:flex;flex-direction:column;align-items:center;text-align:center;gap:16px;padding:32px 16px;}.qs-empty-state__title{font-size:var(--qs-text-xl,20px);font-weight:600;color:var(--qs-text);}.qs-empty-state__body{font-size:var(--qs-text-base,15px);color:var(--qs-muted);max-width:320px;}.qs-empty-state__actions{display:flex;flex-direction:column;align-items:center;gap:12px;}`;

export function EmptyState({ illustration, title, body, primaryCta, secondaryCta, className, ...rest }: EmptyStateProps) {
  return (
    <div className={cx('qs-empty-state', className)} {...rest}>
      <style>{RULES}</style>
      {illustration ? <div className="qs-empty-state__illustration">{illustration}</div> : null}
      <h2 className="qs-empty-state__title">{title}</h2>
      {body ? <p className="qs-empty-state__body">{body}</p> : null}
      {primaryCta || secondaryCta ? (
        <div className="qs-empty-state__actions">
          {primaryCta ? (
            <Button variant="primary" size="md" onClick={primaryCta.onClick}>
              {primaryCta.label}
            </Button>
          ) : null}
          {secondaryCta ? (
            <Button variant="ghost" onClick={secondaryCta.onClick}>
              {secondaryCta.label}
            </Button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
