import type { CSSProperties } from 'react';
import { Icon } from './Icon';

export interface TabItem {
  key: string;
  label: string;
  icon?: string;
  badge?: number;
}

export interface TabsProps {
  items: readonly TabItem[];
  value: string;
  onChange: (key: string) => void;
  style?: CSSProperties;
}

const LIST: CSSProperties = {
  display: 'flex',
  gap: 8,
  padding: 5,
  borderRadius: 'var(--qs-r-input)',
  background: 'var(--qs-panel2)',
  border: '1px solid var(--qs-line)',
};

const TAB: CSSProperties = {
  flex: 1,
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'center',
  gap: 5,
  minHeight: 44,
  padding: '8px 6px',
  borderRadius: 'var(--qs-r-md)',
  font: '600 12px var(--qs-sans)',
  transition: 'all .18s ease',
};

const BADGE: CSSProperties = {
  background: 'var(--qs-rust-alt)',
  color: 'var(--qs-segtab-badge-color)',
  fontSize: 9,
  fontWeight: 700,
  padding: '1px 5px',
  lineHeight: 1.4,
  minWidth: 16,
  textAlign: 'center',
  borderRadius: 'var(--qs-r-pill)',
};

export function Tabs({ items, value, onChange, style }: TabsProps) {
  return (
    <div role="tablist" style={{ ...LIST, ...style }}>
      {items.map((item) => {
        const selected = item.key === value;
        const colour = selected ? 'var(--qs-gold2)' : 'var(--qs-muted)';
        return (
          <button
            key={item.key}
            type="button"
            role="tab"
            aria-selected={selected}
            className="qs-press"
            onClick={() => onChange(item.key)}
            style={{
              ...TAB,
              color: colour,
              border: selected ? '1px solid var(--qs-chip-active-border)' : '1px solid transparent',
              background: selected ? 'linear-gradient(180deg, var(--qs-segtab-active-strong), var(--qs-glow-gold))' : 'transparent',
              boxShadow: selected ? 'var(--qs-elev-inset)' : 'none',
            }}
          >
            {item.icon ? <Icon name={item.icon} size={15} c={colour} /> : null}
            <span>{item.label}</span>
            {item.badge && item.badge > 0 ? <span style={BADGE}>{item.badge}</span> : null}
          </button>
        );
      })}
    </div>
  );
}
