import { useRef, type KeyboardEvent, type PointerEvent } from 'react';
import { useI18n } from '@/i18n';
import { clampTension, tensionAfterKey, tensionBandKey, tensionColor, TENSION_MAX } from '../model/statuses';

interface TensionSliderProps {
  value: number;
  onChange(value: number): void;
  /** The value is final for now: a pointer was released or a key let go. */
  onCommitRequest(): void;
}

/** Keys and presses stay here: the card around it is draggable. */
const stop = (event: { stopPropagation(): void }) => event.stopPropagation();

export function TensionSlider({ value, onChange, onCommitRequest }: TensionSliderProps) {
  const { t } = useI18n();
  const trackRef = useRef<HTMLDivElement | null>(null);
  const valueAt = (clientX: number) => {
    const rect = trackRef.current?.getBoundingClientRect();
    if (!rect || rect.width === 0) return value;
    return clampTension(((clientX - rect.left) / rect.width) * TENSION_MAX);
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    event.stopPropagation();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    onChange(valueAt(event.clientX));
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    if (event.currentTarget.hasPointerCapture?.(event.pointerId)) onChange(valueAt(event.clientX));
  };
  const onPointerUp = (event: PointerEvent<HTMLDivElement>) => {
    event.currentTarget.releasePointerCapture?.(event.pointerId);
    onCommitRequest();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    event.stopPropagation();
    const next = tensionAfterKey(value, event.key, event.shiftKey);
    if (next === null) return;
    event.preventDefault();
    if (next !== value) onChange(next);
  };
  const onKeyUp = (event: KeyboardEvent<HTMLDivElement>) => {
    event.stopPropagation();
    if (tensionAfterKey(value, event.key, event.shiftKey) !== null) onCommitRequest();
  };

  const spoken = t('planning.tensionSpoken', { n: Math.round(value / 10) }) + t(tensionBandKey(value));
  return (
    <div
      ref={trackRef}
      className="tension-slider"
      role="slider"
      tabIndex={0}
      aria-label={t('planning.tension')}
      aria-valuemin={0}
      aria-valuemax={TENSION_MAX}
      aria-valuenow={value}
      aria-valuetext={spoken}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onMouseDown={stop}
      onTouchStart={stop}
      onKeyDown={onKeyDown}
      onKeyUp={onKeyUp}
    >
      <div className="tension-slider__fill" style={{ width: `${value}%`, background: tensionColor(value) }} />
      <div className="tension-slider__knob" style={{ left: `${value}%` }} />
    </div>
  );
}
