// The gallery's own small controls: a text area, a card and a skeleton.
import type { HTMLAttributes, TextareaHTMLAttributes } from 'react';
import { cx } from '../kit/cx';
import { usePrefersReducedMotion } from '../kit/hooks';

export function Textarea({ className, ...rest }: TextareaHTMLAttributes<HTMLTextAreaElement>) {
  return (
    <div className={cx('qs-input-wrap', 'qs-input-wrap--textarea', className)}>
      <textarea className="qs-input qs-input--textarea" {...rest} />
    </div>
  );
}

function CardRoot({ className, ...rest }: HTMLAttributes<HTMLDivElement>) {
  return <div className={cx('qs-card', className)} {...rest} />;
}
const part = (name: string) =>
  function CardPart({ className, ...rest }: HTMLAttributes<HTMLDivElement>) {
    return <div className={cx(name, className)} {...rest} />;
  };
export const Card = Object.assign(CardRoot, {
  Header: part('qs-card__header'),
  Body: part('qs-card__body'),
  Footer: part('qs-card__footer'),
});

export interface SkeletonProps {
  count?: number;
  width?: number | string;
  height?: number | string;
}

export function Skeleton({ count = 1, width = '100%', height = 16 }: SkeletonProps) {
  const reducedMotion = usePrefersReducedMotion();
  return (
    <div role="status" aria-busy="true" aria-label="Loading" style={{ display: 'flex', flexDirection: 'column', gap: count > 1 ? 8 : 0 }}>
      {Array.from({ length: count }, (_, i) => (
        <div
          key={i}
          className={cx('qs-skeleton', reducedMotion ? 'qs-skeleton--static' : 'qs-skeleton--animated')}
          style={{ width, height, borderRadius: 'var(--qs-r-sm)' }}
        />
      ))}
    </div>
  );
}
