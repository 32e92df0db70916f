import { useDraggable } from '@dnd-kit/core';
import { memo, type KeyboardEvent, type SyntheticEvent } from 'react';
import type { LocalScene } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { statusInfo } from '../model/statuses';
import { TensionSlider } from './TensionSlider';

export const sceneDragId = (sceneId: string) => `scene:${sceneId}`;

interface BoardCardProps {
  scene: LocalScene;
  onOpenPanel(sceneId: string): void;
  onOpenInEditor(sceneId: string): void;
  onTensionChange(sceneId: string, value: number): void;
  onTensionCommit(sceneId: string): void;
}

// Presses and keys on the card's own controls must not start a drag.
const keepFromDrag = {
  onMouseDown: (event: SyntheticEvent) => event.stopPropagation(),
  onTouchStart: (event: SyntheticEvent) => event.stopPropagation(),
  onKeyDown: (event: KeyboardEvent) => event.stopPropagation(),
};

export const BoardCard = memo(function BoardCard({ scene, onOpenPanel, onOpenInEditor, onTensionChange, onTensionCommit }: BoardCardProps) {
  const { t } = useI18n();
  const { attributes, listeners, setNodeRef, isDragging } = useDraggable({ id: sceneDragId(scene.id), data: { kind: 'scene', sceneId: scene.id } });
  return (
    <article
      ref={setNodeRef}
      className={`board-card${isDragging ? ' is-dragging' : ''}`}
      data-scene-id={scene.id}
      aria-label={scene.title}
      {...attributes}
      {...listeners}
    >
      <span className={`board-card__accent ${statusInfo(scene.status)?.dot ?? ''}`} aria-hidden="true" />
      <div className="board-card__head" onClick={() => onOpenPanel(scene.id)}>
        <button type="button" className="board-card__title" {...keepFromDrag}>
          {scene.title}
        </button>
        <span className="board-card__act">{t('planning.act', { n: scene.act })}</span>
        <button
          type="button"
          className="board-card__open"
          title={t('planning.openInEditor')}
          aria-label={t('planning.openInEditor')}
          {...keepFromDrag}
          onClick={(event) => {
            event.stopPropagation();
            onOpenInEditor(scene.id);
          }}
        >
          ✎
        </button>
      </div>
      <div className="board-card__meta">
        <span>{scene.pov || '—'}</span>
        <span>
          {scene.wordCount ?? 0} {t('planning.words')}
        </span>
      </div>
      {scene.tags?.length ? (
        <div className="board-card__tags">
          {scene.tags.map((tag) => (
            <span key={tag} className="board-card__tag">
              {tag}
            </span>
          ))}
        </div>
      ) : null}
      <TensionSlider
        value={scene.tension ?? 0}
        onChange={(value) => onTensionChange(scene.id, value)}
        onCommitRequest={() => onTensionCommit(scene.id)}
      />
    </article>
  );
});

/** What follows the pointer while a card is dragged. */
export function BoardCardGhost({ scene }: { scene: LocalScene }) {
  const { t } = useI18n();
  return (
    <div className="board-card board-card--ghost">
      <span className={`board-card__accent ${statusInfo(scene.status)?.dot ?? ''}`} aria-hidden="true" />
      <div className="board-card__head">
        <span className="board-card__title">{scene.title}</span>
      </div>
      <div className="board-card__meta">
        <span>{scene.pov || '—'}</span>
        <span>
          {scene.wordCount ?? 0} {t('planning.words')}
        </span>
      </div>
    </div>
  );
}
