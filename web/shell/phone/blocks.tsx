// The phone screens' building blocks, drawn from the theme's properties.
import { useCallback, useEffect, useRef, type CSSProperties, type ReactNode, type RefObject } from 'react';
import { Icon } from '../../ui/kit';

const clamp01 = (value: number) => (Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0);

export function ScrollArea({ pad = true, scrollRef, children, style }: { pad?: boolean; scrollRef?: RefObject<HTMLDivElement | null>; children?: ReactNode; style?: CSSProperties }) {
  return (
    <div ref={scrollRef} className="qs-scroll" style={{ flex: 1, minHeight: 0, padding: pad ? '0 18px 24px' : 0, ...style }}>
      {children}
    </div>
  );
}

export function Eyebrow({ children, color = 'var(--qs-muted)', style }: { children?: ReactNode; color?: string; style?: CSSProperties }) {
  return (
    <div style={{ fontFamily: 'var(--qs-mono)', fontSize: 'var(--qs-text-xs)', letterSpacing: 'var(--qs-ls-eyebrow)', textTransform: 'uppercase', lineHeight: 1, color, ...style }}>
      {children}
    </div>
  );
}

export interface ChromeButtonProps {
  icon: string;
  size?: number;
  active?: boolean;
  accent?: boolean;
  badge?: number;
  onClick?: () => void;
  'aria-label'?: string;
  disabled?: boolean;
  spin?: boolean;
}

export function ChromeButton({ icon, size = 44, active = false, accent = false, badge = 0, onClick, disabled, spin, ...aria }: ChromeButtonProps) {
  return (
    <button
      type="button"
      className="qs-press qs-mob-chrome-btn"
      aria-label={aria['aria-label'] ?? icon}
      onClick={onClick}
      disabled={disabled}
      style={{
        position: 'relative',
        width: size,
        height: size,
        flex: 'none',
        display: 'grid',
        placeItems: 'center',
        background: active ? 'var(--qs-glow-gold)' : 'var(--qs-overlay-light)',
        border: `1px solid ${active ? 'var(--qs-glow-gold-40)' : 'var(--qs-line)'}`,
      }}
    >
      <Icon name={icon} size={19} c={active || accent ? 'var(--qs-gold2)' : 'var(--qs-text-alt)'} style={spin ? { animation: 'qs-spin .9s linear infinite' } : undefined} />
      {badge > 0 ? <span data-testid="chrome-badge" style={{ position: 'absolute', top: 6, right: 6, width: 8, height: 8, borderRadius: '50%', background: 'var(--qs-rust-alt)' }} /> : null}
    </button>
  );
}

export interface ScreenHeaderProps {
  title: ReactNode;
  eyebrow?: ReactNode;
  onBack?: () => void;
  backLabel?: string;
  left?: ReactNode;
  right?: ReactNode;
  serif?: boolean;
  big?: boolean;
}

export function ScreenHeader({ title, eyebrow, onBack, backLabel = 'Back', left, right, serif = true, big = false }: ScreenHeaderProps) {
  return (
    <header style={{ display: 'flex', alignItems: 'center', gap: 10, padding: 'max(28px, env(safe-area-inset-top)) 16px 12px', flex: 'none' }}>
      {onBack ? <ChromeButton icon="chevL" onClick={onBack} aria-label={backLabel} /> : null}
      {left}
      <div style={{ flex: 1, minWidth: 0 }}>
        {eyebrow ? <Eyebrow color="var(--qs-gold)" style={{ marginBottom: 4 }}>{eyebrow}</Eyebrow> : null}
        <h1
          style={{
            fontWeight: 700,
            fontFamily: serif ? 'var(--qs-serif)' : 'var(--qs-sans)',
            fontSize: big ? 30 : 21,
            color: 'var(--qs-text)',
            ...(big ? {} : { whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }),
          }}
        >
          {title}
        </h1>
      </div>
      {right}
    </header>
  );
}

export function Card({ onClick, pad = 16, accent, glow, testId, children, style, ariaLabel }: { onClick?: () => void; pad?: number; accent?: boolean; glow?: boolean; testId?: string; children?: ReactNode; style?: CSSProperties; ariaLabel?: string }) {
  const look: CSSProperties = {
    display: 'block',
    width: '100%',
    textAlign: 'start',
    padding: pad,
    background: 'var(--qs-panel)',
    border: `1px solid ${accent ? 'var(--qs-canvas-picker-stroke)' : 'var(--qs-line)'}`,
    boxShadow: glow ? 'var(--qs-elev-gold)' : 'var(--qs-elev-float)',
    ...style,
  };
  if (onClick) {
    return (
      <button type="button" className="qs-mob-chrome-panel qs-press" data-testid={testId} onClick={onClick} style={look} aria-label={ariaLabel}>
        {children}
      </button>
    );
  }
  return <div className="qs-mob-chrome-panel" data-testid={testId} style={look}>{children}</div>;
}

const BUTTON_SIZES = { sm: { height: 44, font: 14 }, md: { height: 46, font: 16 }, lg: { height: 52, font: 16 } } as const;

export function BigButton({ primary, icon, full, size = 'md', disabled, onClick, children, testId }: { primary?: boolean; icon?: string; full?: boolean; size?: keyof typeof BUTTON_SIZES; disabled?: boolean; onClick?: () => void; children?: ReactNode; testId?: string }) {
  const dims = BUTTON_SIZES[size];
  return (
    <button
      type="button"
      className="qs-press"
      disabled={disabled}
      data-testid={testId}
      onClick={onClick}
      style={{
        height: dims.height,
        fontSize: dims.font,
        width: full ? '100%' : undefined,
        padding: '0 20px',
        display: 'inline-flex',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 8,
        fontWeight: 600,
        fontFamily: 'var(--qs-sans)',
        borderRadius: 'var(--qs-r-input)',
        opacity: disabled ? 0.45 : 1,
        pointerEvents: disabled ? 'none' : undefined,
        ...(primary
          ? { background: 'linear-gradient(135deg, var(--qs-gold2), var(--qs-gold))', color: 'var(--qs-on-accent)', boxShadow: 'var(--qs-elev-float)' }
          : { background: 'var(--qs-overlay-light)', border: '1px solid var(--qs-line)', color: 'var(--qs-text)' }),
      }}
    >
      {icon ? <Icon name={icon} size={18} c={primary ? 'var(--qs-on-accent)' : 'var(--qs-text-alt)'} /> : null}
      {children}
    </button>
  );
}

export function ProgressRing({ value, size = 64, stroke = 6, color = 'var(--qs-gold)', track = 'var(--qs-progress-bar-track)', children }: { value: number; size?: number; stroke?: number; color?: string; track?: string; children?: ReactNode }) {
  const radius = (size - stroke) / 2;
  const circumference = 2 * Math.PI * radius;
  return (
    <div style={{ position: 'relative', width: size, height: size, flex: 'none' }}>
      <svg width={size} height={size} style={{ transform: 'rotate(-90deg)' }} aria-hidden="true">
        <circle cx={size / 2} cy={size / 2} r={radius} fill="none" stroke={track} strokeWidth={stroke} />
        <circle cx={size / 2} cy={size / 2} r={radius} fill="none" stroke={color} strokeWidth={stroke} strokeLinecap="round" strokeDasharray={circumference} strokeDashoffset={circumference * (1 - clamp01(value))} style={{ transition: 'stroke-dashoffset .6s ease' }} />
      </svg>
      <div style={{ position: 'absolute', inset: 0, display: 'grid', placeItems: 'center' }}>{children}</div>
    </div>
  );
}

export function ProgressLine({ value, height = 6, color = 'var(--qs-gold)', track = 'var(--qs-progress-bar-track)' }: { value: number; height?: number; color?: string; track?: string }) {
  return (
    <div style={{ height, borderRadius: 'var(--qs-r-pill)', background: track, overflow: 'hidden' }}>
      <div style={{ height: '100%', width: `${clamp01(value) * 100}%`, background: color, borderRadius: 'inherit', transition: 'width .6s ease' }} />
    </div>
  );
}

export function Fab({ icon = 'plus', label, bottom = 84, onClick, ariaLabel }: { icon?: string; label?: string; bottom?: number; onClick?: () => void; ariaLabel?: string }) {
  return (
    <button
      type="button"
      data-testid="mobile-fab"
      className="qs-press"
      aria-label={ariaLabel ?? label ?? icon}
      onClick={onClick}
      style={{
        position: 'absolute',
        right: 18,
        bottom,
        zIndex: 40,
        height: 56,
        minWidth: 56,
        padding: label ? '0 22px 0 18px' : 0,
        display: 'inline-flex',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 8,
        borderRadius: 'var(--qs-r-xl)',
        background: 'linear-gradient(150deg, var(--qs-gold2), var(--qs-gold))',
        boxShadow: 'var(--qs-elev-fab)',
        color: 'var(--qs-on-accent)',
        font: '700 14px var(--qs-sans)',
      }}
    >
      <Icon name={icon} size={24} c="var(--qs-on-accent)" sw={2.2} />
      {label}
    </button>
  );
}

export const LONG_PRESS_MS = 480;

/** Handlers that call `onLong` once a touch or mouse press is held `delay` ms. */
export function useLongPress<E = Event>(onLong: (event: E) => void, delay = LONG_PRESS_MS) {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const fired = useRef(false);
  const disarm = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }, []);
  const arm = useCallback((event: { nativeEvent: E }) => {
    disarm();
    fired.current = false;
    const native = event.nativeEvent;
    timer.current = setTimeout(() => {
      timer.current = null;
      fired.current = true;
      onLong(native);
    }, delay);
  }, [delay, disarm, onLong]);
  useEffect(() => disarm, [disarm]);
  return {
    handlers: { onTouchStart: arm, onMouseDown: arm, onTouchEnd: disarm, onTouchMove: disarm, onMouseUp: disarm, onMouseLeave: disarm },
    /** True right after a long press: the click that follows it is not a tap. */
    consumeLong: () => {
      const was = fired.current;
      fired.current = false;
      return was;
    },
  };
}
