import { useDroppable } from '@dnd-kit/core';
import type { ReactNode } from 'react';
import { useI18n } from '@/i18n';
import type { SceneStatus } from '../model/statuses';

export const columnDropId = (status: string) => `column:${status}`;

interface BoardColumnProps {
  status: SceneStatus;
  label: string;
  dot: string;
  count: number;
  empty: boolean;
  onAddScene(status: SceneStatus): void;
  children: ReactNode;
}

export function BoardColumn({ status, label, dot, count, empty, onAddScene, children }: BoardColumnProps) {
  const { t } = useI18n();
  const { setNodeRef, isOver } = useDroppable({ id: columnDropId(status), data: { kind: 'column', status } });
  return (
    <section ref={setNodeRef} className={`board-col${isOver ? ' is-over' : ''}`} data-status={status} aria-label={label}>
      <header className="board-col__head">
        <span className={`board-col__dot ${dot}`} aria-hidden="true" />
        <h3 className="board-col__title">{label}</h3>
        <span className="board-col__count">{count}</span>
        <button type="button" className="board-col__add" onClick={() => onAddScene(status)}>
          {t('planning.addScene')}
        </button>
      </header>
      <div className="board-col__cards">
        {children}
        {empty ? <div className="board-col__empty">{t('planning.dropHere')}</div> : null}
      </div>
    </section>
  );
}
