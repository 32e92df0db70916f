import { useDroppable } from '@dnd-kit/core';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import type { TimelinePlacement, TimelineRow } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { DEFAULT_ROW_COLOR, safeColor, trackMinHeightPx, trackWidthPx } from '../model/timeline';

export const laneDropId = (rowId: string) => `lane:${rowId}`;

interface TimelineLaneProps {
  row: TimelineRow;
  placements: readonly TimelinePlacement[];
  collapsed: boolean;
  /** Highlight the lane under the pointer only while a card is carried between rows. */
  carrying: boolean;
  measuredHeights: readonly (number | undefined)[];
  onToggle(rowId: string): void;
  onRename(row: TimelineRow, name: string): void;
  onDelete(row: TimelineRow): void;
  children: ReactNode;
}

function RenameField({ name, onDone }: { name: string; onDone(name: string | null): void }) {
  const { t } = useI18n();
  const [value, setValue] = useState(name);
  const done = useRef(false);
  const finish = (next: string | null) => {
    if (done.current) return;
    done.current = true;
    onDone(next);
  };
  return (
    <input
      className="tl-lane__rename"
      aria-label={t('planning.rowNameLabel')}
      autoFocus
      value={value}
      onChange={(event) => setValue(event.target.value)}
      onKeyDown={(event) => {
        if (event.key === 'Enter') finish(value);
        else if (event.key === 'Escape') finish(null);
      }}
      onBlur={() => finish(value)}
    />
  );
}

export function TimelineLane({ row, placements, collapsed, carrying, measuredHeights, onToggle, onRename, onDelete, children }: TimelineLaneProps) {
  const { t } = useI18n();
  const [renaming, setRenaming] = useState(false);
  const { setNodeRef, isOver } = useDroppable({ id: laneDropId(row.id), data: { kind: 'lane', rowId: row.id }, disabled: collapsed });
  const color = safeColor(row.color, DEFAULT_ROW_COLOR);
  useEffect(() => {
    if (collapsed) setRenaming(false);
  }, [collapsed]);

  return (
    <div ref={setNodeRef} className={`tl-lane${isOver && carrying ? ' is-over' : ''}${collapsed ? ' is-collapsed' : ''}`} data-row-id={row.id}>
      <div className="tl-lane__label" style={{ borderColor: color }}>
        {renaming ? (
          <RenameField
            name={row.name}
            onDone={(name) => {
              setRenaming(false);
              const trimmed = name?.trim();
              if (trimmed && trimmed !== row.name) onRename(row, trimmed);
            }}
          />
        ) : (
          <button
            type="button"
            className="tl-lane__name"
            aria-expanded={!collapsed}
            title={collapsed ? t('planning.expandRow') : t('planning.renameChapterHint')}
            onClick={() => onToggle(row.id)}
            onDoubleClick={() => setRenaming(true)}
            onKeyDown={(event) => {
              if (event.key === 'F2') setRenaming(true);
            }}
          >
            <span aria-hidden="true">{collapsed ? '▶' : '▼'}</span> <span style={{ color }}>{row.name}</span>
          </button>
        )}
        <button type="button" className="tl-lane__delete" title={t('common.delete')} aria-label={t('common.delete')} onClick={() => onDelete(row)}>
          ×
        </button>
      </div>
      {collapsed ? null : (
        <div className="tl-track" style={{ width: trackWidthPx(placements), minHeight: trackMinHeightPx(measuredHeights) }}>
          {placements.length === 0 ? <div className="tl-track__empty">{t('planning.timelineDragHint')}</div> : null}
          {children}
        </div>
      )}
    </div>
  );
}
