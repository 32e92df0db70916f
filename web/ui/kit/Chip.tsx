import type { CSSProperties, ReactNode } from 'react';
import { Icon } from './Icon';

export interface ChipProps {
  children?: ReactNode;
  active?: boolean;
  onClick?: () => void;
  icon?: string;
  c?: string;
  style?: CSSProperties;
  'aria-label'?: string;
  'aria-pressed'?: boolean;
}

export function Chip({ children, active = false, onClick, icon, c, style, ...aria }: ChipProps) {
  const colour = active ? 'var(--qs-gold2)' : (c ?? 'var(--qs-muted)');
  return (
    <button
      type="button"
      className="qs-press"
      onClick={onClick}
      {...aria}
      style={{
        display: 'inline-flex',
        alignItems: 'center',
        gap: 6,
        whiteSpace: 'nowrap',
        font: '600 12.5px var(--qs-sans)',
        padding: '8px 14px',
        borderRadius: 'var(--qs-r-pill)',
        background: active ? 'var(--qs-glow-gold)' : 'var(--qs-overlay-light)',
        border: active ? '1px solid var(--qs-chip-active-border)' : '1px solid var(--qs-line)',
        color: colour,
        ...style,
      }}
    >
      {icon ? <Icon name={icon} size={15} c={colour} /> : null}
      {children}
    </button>
  );
}
