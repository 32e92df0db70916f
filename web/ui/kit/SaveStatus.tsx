import { useEffect } from 'react';
import type { HTMLAttributes } from 'react';
import { useI18n } from '../../i18n';

export type SaveStatusValue = 'idle' | 'saving' | 'saved' | 'error';

export const SAVED_DISPLAY_MS = 2000;

export interface SaveStatusProps extends HTMLAttributes<HTMLSpanElement> {
  /** `ui.saveStatus` of the store. */
  status: SaveStatusValue;
  /** `ui.lastSaved` of the store. */
  lastSaved?: string | null;
  /** Sets the store's status back to idle 2000 ms after "saved" shows. */
  onIdle?: () => void;
}

function savedTime(lastSaved: string | null | undefined, locale: string): string | null {
  if (!lastSaved) return null;
  const date = new Date(lastSaved);
  if (Number.isNaN(date.getTime())) return null;
  try {
    return date.toLocaleTimeString(locale, { hour: '2-digit', minute: '2-digit' });
  } catch {
    return date.toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' });
  }
}

export function saveStatusText(status: SaveStatusValue, lastSaved: string | null | undefined, locale = 'en'): string {
  if (status === 'saving') return 'Saving…';
  if (status === 'error') return 'Save failed';
  if (status === 'saved') {
    const time = savedTime(lastSaved, locale);
    return time ? `Saved ${time}` : 'Saved';
  }
  return '';
}

export function SaveStatus({ status, lastSaved, onIdle, className, ...rest }: SaveStatusProps) {
  const { locale } = useI18n();
  useEffect(() => {
    if (status !== 'saved' || !onIdle) return;
    const timer = setTimeout(onIdle, SAVED_DISPLAY_MS);
    return () => clearTimeout(timer);
  }, [status, lastSaved, onIdle]);

  if (status === 'idle') return null;
  const text = saveStatusText(status, lastSaved, locale);
  return (
    <span
      className={['save-status', `save-status--${status}`, className].filter(Boolean).join(' ')}
      role="status"
      aria-live="polite"
      aria-label={text}
      {...rest}
    >
      {text}
    </span>
  );
}
