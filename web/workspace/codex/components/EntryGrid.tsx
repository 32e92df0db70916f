// The grid of entry cards.
import { memo, type KeyboardEvent, type MouseEvent } from 'react';
import type { LocalCodexEntry } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { typeLook } from '../model/codexTypes';
import { EntryAvatar } from './EntryAvatar';
import { ChipRow } from './fields';

const ALIASES_SHOWN = 3;

export type SelectHandler = (id: string, addTab: boolean) => void;

/** Ctrl or Cmd held adds a tab. */
export const addsTab = (event: MouseEvent | KeyboardEvent) => event.ctrlKey || event.metaKey;

const EntryCard = memo(function EntryCard({ entry, selected, onSelect }: { entry: LocalCodexEntry; selected: boolean; onSelect: SelectHandler }) {
  const { t } = useI18n();
  const look = typeLook(entry.type, t);
  return (
    <article
      className={`codex-card ${look.colorClass}${selected ? ' is-selected' : ''}`}
      data-entry-id={entry.id}
      role="button"
      tabIndex={0}
      aria-pressed={selected}
      aria-label={entry.name || '—'}
      onClick={(event) => onSelect(entry.id, addsTab(event))}
      onKeyDown={(event) => {
        if (event.target !== event.currentTarget || (event.key !== 'Enter' && event.key !== ' ')) return;
        event.preventDefault();
        onSelect(entry.id, addsTab(event));
      }}
    >
      <div className="codex-card__cover">
        <span className="codex-card__badge">{look.badge}</span>
        <EntryAvatar entry={entry} className="codex-card__avatar" />
      </div>
      <div className="codex-card__body">
        <h3 className="codex-card__name">{entry.name || '—'}</h3>
        <p className="codex-card__description">{entry.description || '—'}</p>
        <ChipRow items={entry.tags ?? []} />
        <ChipRow items={(entry.aliases ?? []).slice(0, ALIASES_SHOWN)} className="codex-chips--alias" />
      </div>
    </article>
  );
});

export const EntryGrid = memo(function EntryGrid({ entries, selectedId, onSelect }: { entries: readonly LocalCodexEntry[]; selectedId: string | null; onSelect: SelectHandler }) {
  return (
    <div className="codex-grid">
      {entries.map((entry) => (
        <EntryCard key={entry.id} entry={entry} selected={entry.id === selectedId} onSelect={onSelect} />
      ))}
    </div>
  );
});
