import { useEffect, useRef } from 'react';
import { useI18n } from '@/i18n';
import type { AlignChoice } from '../model/timeline';

const CHOICES: readonly { choice: AlignChoice; labelKey: string }[] = [
  { choice: 'start', labelKey: 'planning.alignFirst' },
  { choice: 'afterPrevious', labelKey: 'planning.alignNext' },
  { choice: 'matchOther', labelKey: 'planning.alignOther' },
  { choice: 'free', labelKey: 'planning.alignFree' },
];

/** The menu stays inside the window. */
export function alignMenuPosition(x: number, y: number, width: number, height: number): { left: number; top: number } {
  return { left: Math.max(0, Math.min(x, width - 240)), top: Math.max(0, Math.min(y, height - 160)) };
}

interface AlignMenuProps {
  x: number;
  y: number;
  onChoose(choice: AlignChoice): void;
  onClose(): void;
}

export function AlignMenu({ x, y, onChoose, onClose }: AlignMenuProps) {
  const { t } = useI18n();
  const menuRef = useRef<HTMLDivElement | null>(null);
  useEffect(() => {
    menuRef.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    const onPress = (event: MouseEvent) => {
      if (!menuRef.current?.contains(event.target as Node)) onClose();
    };
    window.addEventListener('keydown', onKey);
    document.addEventListener('mousedown', onPress);
    return () => {
      window.removeEventListener('keydown', onKey);
      document.removeEventListener('mousedown', onPress);
    };
  }, [onClose]);
  const { left, top } = alignMenuPosition(x, y, window.innerWidth, window.innerHeight);
  return (
    <div ref={menuRef} className="tl-align-menu" role="menu" aria-label={t('planning.alignMenuLabel')} style={{ left, top }}>
      <div className="tl-align-menu__title">{t('planning.alignMenuLabel')}</div>
      {CHOICES.map(({ choice, labelKey }) => (
        <button key={choice} type="button" role="menuitem" className="plan-menu__item" onClick={() => onChoose(choice)}>
          {t(labelKey)}
        </button>
      ))}
    </div>
  );
}
