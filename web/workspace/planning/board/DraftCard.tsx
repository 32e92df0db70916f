import { useEffect, useRef, useState } from 'react';
import { useI18n } from '@/i18n';
import { Button } from '@/ui/kit/Button';

interface DraftCardProps {
  onSave(title: string): void;
  onCancel(): void;
}

/** A new scene's title, typed where its card will be. */
export function DraftCard({ onSave, onCancel }: DraftCardProps) {
  const { t } = useI18n();
  const [title, setTitle] = useState('');
  const inputRef = useRef<HTMLInputElement | null>(null);
  useEffect(() => {
    const frame = requestAnimationFrame(() => inputRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, []);
  return (
    <div className="board-card board-card--draft">
      <input
        ref={inputRef}
        className="board-draft__input"
        aria-label={t('planning.sceneTitleLabel')}
        placeholder={t('planning.newScenePlaceholder')}
        value={title}
        onChange={(event) => setTitle(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') onSave(title);
          else if (event.key === 'Escape') onCancel();
        }}
      />
      <div className="board-draft__actions">
        <Button size="sm" variant="primary" onClick={() => onSave(title)}>
          {t('common.save')}
        </Button>
        <Button size="sm" variant="ghost" onClick={onCancel}>
          {t('common.cancel')}
        </Button>
      </div>
    </div>
  );
}
