// One theme in the lists: its miniature, name and group badge, and its actions.
import { useState, type KeyboardEvent } from 'react';
import { useI18n } from '../../../i18n';
import type { ThemeDefinition, ThemeRegistry } from '../../../shell/theme/types';
import { ThemeMiniature } from './ThemeMiniature';

export interface ThemeCardProps {
  theme: ThemeDefinition;
  registry: ThemeRegistry;
  name: string;
  badge: 'D' | 'L' | 'C' | 'U';
  active: boolean;
  previewing: boolean;
  removeBlocked?: boolean;
  onPreview(): void;
  onDuplicate(): void;
  onRemove(): void;
  onExport(): void;
  onRename?(name: string): void;
}

function ActionButton({ label, icon, disabled, onClick }: { label: string; icon: string; disabled?: boolean; onClick(): void }) {
  return (
    <button type="button" className="theme-card__action" title={label} aria-label={label} disabled={disabled} onClick={onClick}>
      <span aria-hidden="true">{icon}</span>
    </button>
  );
}

export function ThemeCard({ theme, registry, name, badge, active, previewing, removeBlocked, onPreview, onDuplicate, onRemove, onExport, onRename }: ThemeCardProps) {
  const { t } = useI18n();
  const [renaming, setRenaming] = useState(false);
  const [draft, setDraft] = useState(name);
  const finish = (keep: boolean) => {
    setRenaming(false);
    if (keep) onRename?.(draft);
  };
  const onKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') finish(true);
    else if (event.key === 'Escape') finish(false);
  };
  const classes = ['theme-card', active && 'active', previewing && 'previewing'].filter(Boolean).join(' ');
  return (
    <div className={classes} data-theme-id={theme.id}>
      <button type="button" className="theme-card__pick" aria-pressed={active} onClick={onPreview}>
        <ThemeMiniature theme={theme} registry={registry} />
        <span className="theme-card__name">{name}</span>
        <span className="theme-card__badge" aria-hidden="true">
          {badge}
        </span>
      </button>
      {renaming ? (
        <input
          className="qs-input theme-card__rename"
          aria-label={t('settings.themesRenameField')}
          placeholder={t('settings.themesRenameField')}
          autoFocus
          value={draft}
          onChange={(e) => setDraft(e.target.value)}
          onKeyDown={onKey}
          onBlur={() => finish(true)}
        />
      ) : null}
      <div className="theme-card__actions">
        {onRename && (
          <ActionButton
            label={t('settings.themesRename')}
            icon="✎"
            onClick={() => {
              setDraft(name);
              setRenaming(true);
            }}
          />
        )}
        <ActionButton label={t('settings.themesDuplicate')} icon="⧉" onClick={onDuplicate} />
        <ActionButton label={t('settings.themesExport')} icon="⤓" onClick={onExport} />
        <ActionButton label={removeBlocked ? t('settings.themesDeleteLastBlocked') : t('settings.themesDelete')} icon="×" disabled={removeBlocked} onClick={onRemove} />
      </div>
    </div>
  );
}
