import { useDraggable } from '@dnd-kit/core';
import { memo, useRef, type KeyboardEvent, type MouseEvent, type PointerEvent, type SyntheticEvent } from 'react';
import type { LocalScene } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { statusInfo } from '../model/statuses';
import { cardLeftPx, cardWidthPx, unitsAfterDrag } from '../model/timeline';

export const timelineDragId = (sceneId: string) => `tl:${sceneId}`;

export interface CardDragData {
  kind: 'unassigned' | 'placed';
  sceneId: string;
  rowId: string | null;
  offset: number;
  span: number;
}

interface CardFaceProps {
  scene: LocalScene | undefined;
}

function CardFace({ scene }: CardFaceProps) {
  const { t } = useI18n();
  return (
    <>
      <span className={`board-col__dot ${statusInfo(scene?.status ?? '')?.dot ?? ''}`} aria-hidden="true" />
      <span className="tl-card__title">{scene?.title ?? t('planning.scene')}</span>
      <span className="tl-card__meta">
        {scene ? t('planning.act', { n: scene.act }) : null}
        {scene ? ` · ${scene.wordCount ?? 0} ${t('planning.words')}` : null}
      </span>
    </>
  );
}

interface UnassignedCardProps {
  scene: LocalScene;
  onOpen(sceneId: string): void;
}

export const UnassignedCard = memo(function UnassignedCard({ scene, onOpen }: UnassignedCardProps) {
  const data: CardDragData = { kind: 'unassigned', sceneId: scene.id, rowId: null, offset: 0, span: 0 };
  const { attributes, listeners, setNodeRef, isDragging } = useDraggable({ id: timelineDragId(scene.id), data });
  return (
    <div
      ref={setNodeRef}
      className={`tl-card tl-card--loose${isDragging ? ' is-dragging' : ''}`}
      data-scene-id={scene.id}
      aria-label={scene.title}
      {...attributes}
      {...listeners}
      onClick={() => {
        if (!isDragging) onOpen(scene.id);
      }}
    >
      <CardFace scene={scene} />
    </div>
  );
});

interface PlacedCardProps {
  scene: LocalScene | undefined;
  sceneId: string;
  rowId: string;
  offset: number;
  span: number;
  /** Set while the card is held somewhere it is not stored yet. */
  previewOffset?: number;
  previewSpan?: number;
  onMove(sceneId: string, offset: number): void;
  onResizePreview(sceneId: string, span: number | null): void;
  onResize(sceneId: string, span: number): void;
  onAlignMenu(sceneId: string, x: number, y: number): void;
  onMeasure(sceneId: string, height: number): void;
}

const keepFromDrag = {
  onMouseDown: (event: SyntheticEvent) => event.stopPropagation(),
  onTouchStart: (event: SyntheticEvent) => event.stopPropagation(),
};

export const PlacedCard = memo(function PlacedCard(props: PlacedCardProps) {
  const { scene, sceneId, rowId, offset, span, previewOffset, previewSpan, onMove, onResizePreview, onResize, onAlignMenu, onMeasure } = props;
  const { t } = useI18n();
  const data: CardDragData = { kind: 'placed', sceneId, rowId, offset, span };
  const { attributes, listeners, setNodeRef, isDragging } = useDraggable({ id: timelineDragId(sceneId), data });
  const resize = useRef<{ startX: number; startSpan: number; span: number } | null>(null);
  const shownOffset = previewOffset ?? offset;
  const shownSpan = previewSpan ?? span;

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    listeners?.onKeyDown?.(event);
    if (isDragging || event.defaultPrevented) return;
    const step: Record<string, number> = { ArrowLeft: -1, ArrowRight: 1 };
    if (!(event.key in step)) return;
    event.preventDefault();
    const next = Math.max(0, offset + step[event.key]);
    if (next !== offset) onMove(sceneId, next);
  };

  const onResizeDown = (event: PointerEvent<HTMLSpanElement>) => {
    event.stopPropagation();
    event.preventDefault();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    resize.current = { startX: event.clientX, startSpan: span, span };
  };
  const onResizeMove = (event: PointerEvent<HTMLSpanElement>) => {
    const state = resize.current;
    if (!state) return;
    const next = unitsAfterDrag(state.startSpan, event.clientX - state.startX, 1);
    if (next === state.span) return;
    state.span = next;
    onResizePreview(sceneId, next);
  };
  // Only the final length is stored: storing every step would rewrite the
  // row (and the shared document) dozens of times per drag.
  const onResizeUp = (event: PointerEvent<HTMLSpanElement>) => {
    const state = resize.current;
    resize.current = null;
    event.currentTarget.releasePointerCapture?.(event.pointerId);
    if (!state) return;
    if (state.span !== state.startSpan) onResize(sceneId, state.span);
    else onResizePreview(sceneId, null);
  };
  const onResizeKey = (event: KeyboardEvent<HTMLSpanElement>) => {
    event.stopPropagation();
    const step: Record<string, number> = { ArrowLeft: -1, ArrowRight: 1 };
    if (!(event.key in step)) return;
    event.preventDefault();
    const next = Math.max(1, span + step[event.key]);
    if (next !== span) onResize(sceneId, next);
  };

  const onContextMenu = (event: MouseEvent<HTMLDivElement>) => {
    event.preventDefault();
    const box = event.currentTarget.getBoundingClientRect();
    // A menu key press carries no pointer position: open it at the card.
    const x = event.clientX || box.left;
    const y = event.clientY || box.bottom;
    onAlignMenu(sceneId, x, y);
  };

  return (
    <div
      ref={(node) => {
        setNodeRef(node);
        if (node) onMeasure(sceneId, node.offsetHeight);
      }}
      className={`tl-card${isDragging ? ' is-dragging' : ''}`}
      data-scene-id={sceneId}
      aria-label={scene?.title ?? t('planning.scene')}
      style={{ left: cardLeftPx(shownOffset), width: cardWidthPx(shownSpan) }}
      {...attributes}
      {...listeners}
      onKeyDown={onKeyDown}
      onContextMenu={onContextMenu}
    >
      <CardFace scene={scene} />
      <span
        className="tl-card__resize"
        role="slider"
        tabIndex={0}
        aria-label={t('planning.resizeCard')}
        aria-valuemin={1}
        aria-valuenow={shownSpan}
        {...keepFromDrag}
        onPointerDown={onResizeDown}
        onPointerMove={onResizeMove}
        onPointerUp={onResizeUp}
        onPointerCancel={onResizeUp}
        onKeyDown={onResizeKey}
      />
    </div>
  );
});

/** What follows the pointer while a card is carried to another row. */
export function TimelineGhost({ scene }: { scene: LocalScene | undefined }) {
  const { t } = useI18n();
  return <div className="tl-ghost">{scene?.title ?? t('planning.scene')}</div>;
}
