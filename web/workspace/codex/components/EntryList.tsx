// The sortable list: one row per entry, reordered by dragging its handle.
import { closestCenter, DndContext, type DragEndEvent } from '@dnd-kit/core';
import { SortableContext, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { memo, useState } from 'react';
import type { LocalCodexCustomType, LocalCodexEntry } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { useStructureDragSensors } from '../../editor/core/dragSensors';
import { EntryAvatar } from './EntryAvatar';
import { addsTab, type SelectHandler } from './EntryGrid';
import { TypeSelect } from './TypeSelect';

/** Clicks on these never select the row: they have work of their own. */
const OWN_CLICKS = 'button:not(.codex-row__name), [role="listbox"], .qs-select, .codex-row__handle, .codex-row__action, input';

function DescriptionCell({ entry, onStore }: { entry: LocalCodexEntry; onStore: (description: string) => void }) {
  const { t } = useI18n();
  const [draft, setDraft] = useState<string | null>(null);
  if (draft === null) {
    return (
      <div
        className="codex-row__description codex-row__action"
        role="button"
        tabIndex={0}
        title={t('codex.clickToEdit')}
        onClick={() => setDraft(entry.description ?? '')}
        onKeyDown={(event) => {
          if (event.key === 'Enter') setDraft(entry.description ?? '');
        }}
      >
        {entry.description || '—'}
      </div>
    );
  }
  const store = () => {
    if (draft !== (entry.description ?? '')) onStore(draft);
    setDraft(null);
  };
  return (
    <input
      className="codex-input codex-row__description-input"
      aria-label={t('codex.descriptionLabel')}
      autoFocus
      value={draft}
      onChange={(event) => setDraft(event.target.value)}
      onBlur={store}
      onKeyDown={(event) => {
        if (event.key === 'Enter') store();
        if (event.key === 'Escape') {
          event.stopPropagation();
          setDraft(null);
        }
      }}
    />
  );
}

interface RowProps {
  entry: LocalCodexEntry;
  selected: boolean;
  customTypes: readonly LocalCodexCustomType[];
  onSelect: SelectHandler;
  onStore: (id: string, fields: Partial<LocalCodexEntry>) => void;
}

export const CodexEntryListRow = memo(function CodexEntryListRow({ entry, selected, customTypes, onSelect, onStore }: RowProps) {
  const { t } = useI18n();
  const sortable = useSortable({ id: entry.id });
  const style = { transform: CSS.Transform.toString(sortable.transform), transition: sortable.transition };
  return (
    <div
      ref={sortable.setNodeRef}
      style={style}
      className={`codex-row${selected ? ' is-selected' : ''}${sortable.isDragging ? ' is-dragging' : ''}`}
      data-entry-id={entry.id}
      onClick={(event) => {
        if ((event.target as Element).closest(OWN_CLICKS)) return;
        onSelect(entry.id, addsTab(event));
      }}
    >
      <button type="button" className="codex-row__handle" aria-label={t('codex.dragToReorder')} title={t('codex.dragToReorder')} {...sortable.attributes} {...sortable.listeners}>
        ⠿
      </button>
      <button type="button" className="codex-row__name" onClick={(event) => onSelect(entry.id, addsTab(event))}>
        <EntryAvatar entry={entry} className="codex-row__avatar" />
        <span>{entry.name || '—'}</span>
      </button>
      <div className="codex-row__type">
        <TypeSelect value={entry.type} customTypes={customTypes} onChange={(type) => onStore(entry.id, { type })} />
      </div>
      <DescriptionCell entry={entry} onStore={(description) => onStore(entry.id, { description })} />
      <div className="codex-row__mentions">{(entry.linkedScenes ?? []).length}</div>
    </div>
  );
});

export const EntryList = memo(function EntryList({ entries, selectedId, customTypes, onSelect, onStore, onMove }: Omit<RowProps, 'entry' | 'selected'> & {
  entries: readonly LocalCodexEntry[];
  selectedId: string | null;
  onMove: (movedId: string, overId: string) => void;
}) {
  const { t } = useI18n();
  const sensors = useStructureDragSensors();
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (over && active.id !== over.id) onMove(String(active.id), String(over.id));
  };
  return (
    <div className="codex-list">
      <div className="codex-row codex-row--header" aria-hidden="true">
        <span />
        <span>{t('codex.name')}</span>
        <span>{t('codex.type')}</span>
        <span>{t('codex.description')}</span>
        <span>{t('codex.mentions')}</span>
      </div>
      <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
        <SortableContext items={entries.map((entry) => entry.id)} strategy={verticalListSortingStrategy}>
          {entries.map((entry) => (
            <CodexEntryListRow key={entry.id} entry={entry} selected={entry.id === selectedId} customTypes={customTypes} onSelect={onSelect} onStore={onStore} />
          ))}
        </SortableContext>
      </DndContext>
    </div>
  );
});
