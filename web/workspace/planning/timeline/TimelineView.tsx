import { DndContext, DragOverlay, type DragEndEvent, type DragMoveEvent, type DragStartEvent } from '@dnd-kit/core';
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { isCrdtSyncEnabled } from '@/data/crdt';
import type { PlacementInput } from '@/data/functions/timeline';
import type { LocalScene, TimelineDomain, TimelineRow } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { Button } from '@/ui/kit/Button';
import { ConfirmModal, useConfirm } from '@/ui/kit/ConfirmModal';
import { ghostAtPointer, jumpBetweenTargets, pointerThenOverlap, sidewaysBy, usePlanningSensors } from '../dnd';
import { observeTimelineDoc } from '../data/timelineDoc';
import { addTimelineRow, deleteTimelineRow, loadTimeline, renameTimelineRow, storePlacement } from '../data/timelineStore';
import type { WriteGuard } from '../hooks/useWriteGuard';
import {
  alignedOffset,
  endOfRow,
  HORIZONTAL_DRAG_START_PX,
  isRowDrag,
  offsetOf,
  spanOf,
  unitsAfterDrag,
  UNIT_PX,
  type AlignChoice,
} from '../model/timeline';
import { AlignMenu } from './AlignMenu';
import { PlacedCard, TimelineGhost, UnassignedCard, type CardDragData } from './TimelineCard';
import { TimelineLane } from './TimelineLane';

const laneKeys = jumpBetweenTargets('y', 'lane', sidewaysBy(UNIT_PX));
const ghostModifiers = [ghostAtPointer(14, 6)];
const EMPTY: TimelineDomain = { rows: [], placements: [] };

interface TimelineViewProps {
  projectId: string;
  cloudProjectId: string | null;
  /** The scenes that pass the filters. */
  shown: readonly LocalScene[];
  onOpenInEditor(sceneId: string): void;
  guard: WriteGuard;
  /** Told once the rows are known, for the page's empty state. */
  onRowCount(count: number): void;
}

interface Gesture {
  card: CardDragData;
  mode: 'horizontal' | 'row' | null;
}

interface Preview {
  sceneId: string;
  offset?: number;
  span?: number;
}

export function TimelineView({ projectId, cloudProjectId, shown, onOpenInEditor, guard, onRowCount }: TimelineViewProps) {
  const { t } = useI18n();
  const sensors = usePlanningSensors(laneKeys);
  const { confirm, modalProps } = useConfirm();
  const [timeline, setTimeline] = useState<TimelineDomain>(EMPTY);
  const timelineRef = useRef(timeline);
  timelineRef.current = timeline;
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  const [preview, setPreview] = useState<Preview | null>(null);
  const [carried, setCarried] = useState<string | null>(null);
  const [menu, setMenu] = useState<{ sceneId: string; x: number; y: number } | null>(null);
  const [heights, setHeights] = useState<ReadonlyMap<string, number>>(new Map());
  const gesture = useRef<Gesture | null>(null);
  const suppressClick = useRef(false);

  const reload = useCallback(async () => {
    const next = await guard(loadTimeline(projectId));
    if (next) {
      setTimeline(next);
      onRowCount(next.rows.length);
    }
    setPreview(null);
  }, [projectId, guard, onRowCount]);

  useEffect(() => {
    setTimeline(EMPTY);
    void reload();
  }, [reload]);

  useEffect(() => {
    if (!isCrdtSyncEnabled()) return;
    return observeTimelineDoc(projectId, cloudProjectId, () => void reload());
  }, [projectId, cloudProjectId, reload]);

  const scenesById = useMemo(() => new Map(shown.map((s) => [s.id, s])), [shown]);
  const placementByScene = useMemo(() => new Map(timeline.placements.map((p) => [p.sceneId, p])), [timeline.placements]);
  const unassigned = shown.filter((s) => !placementByScene.has(s.id));

  const place = useCallback(
    async (input: PlacementInput) => {
      await guard(storePlacement(projectId, timelineRef.current, input));
      await reload();
    },
    [projectId, guard, reload],
  );

  const moveTo = useCallback(
    (sceneId: string, offset: number) => {
      const current = placementByScene.get(sceneId);
      if (!current) return;
      setPreview({ sceneId, offset });
      void place({ sceneId, rowId: current.rowId, offset, span: spanOf(current) });
    },
    [placementByScene, place],
  );
  const resizeTo = useCallback(
    (sceneId: string, span: number) => {
      const current = placementByScene.get(sceneId);
      if (!current) return;
      setPreview({ sceneId, span });
      void place({ sceneId, rowId: current.rowId, offset: offsetOf(current), span });
    },
    [placementByScene, place],
  );
  const previewSpan = useCallback((sceneId: string, span: number | null) => setPreview(span === null ? null : { sceneId, span }), []);
  const openMenu = useCallback((sceneId: string, x: number, y: number) => setMenu({ sceneId, x, y }), []);
  const measure = useCallback((sceneId: string, height: number) => {
    setHeights((previous) => (previous.get(sceneId) === height ? previous : new Map(previous).set(sceneId, height)));
  }, []);
  const openUnassigned = useCallback(
    (sceneId: string) => {
      if (!suppressClick.current) onOpenInEditor(sceneId);
    },
    [onOpenInEditor],
  );

  const onDragStart = ({ active }: DragStartEvent) => {
    const card = active.data.current as CardDragData;
    gesture.current = { card, mode: card.kind === 'unassigned' ? 'row' : null };
    if (card.kind === 'unassigned') setCarried(card.sceneId);
    setMenu(null);
  };

  const onDragMove = ({ delta }: DragMoveEvent) => {
    const current = gesture.current;
    if (!current || current.mode === 'row') return;
    if (current.mode === null) {
      if (isRowDrag(delta.x, delta.y)) {
        current.mode = 'row';
        setCarried(current.card.sceneId);
        return;
      }
      if (Math.abs(delta.x) > HORIZONTAL_DRAG_START_PX) current.mode = 'horizontal';
      else return;
    }
    const offset = unitsAfterDrag(current.card.offset, delta.x, 0);
    setPreview((previous) => (previous?.offset === offset && previous.sceneId === current.card.sceneId ? previous : { sceneId: current.card.sceneId, offset }));
  };

  const endGesture = () => {
    gesture.current = null;
    setCarried(null);
    // The release may also click the card it started on.
    suppressClick.current = true;
    setTimeout(() => {
      suppressClick.current = false;
    }, 0);
  };

  const onDragEnd = ({ over, delta }: DragEndEvent) => {
    const current = gesture.current;
    endGesture();
    if (!current) return;
    const { card } = current;
    if (current.mode === 'horizontal' && card.rowId) {
      const offset = unitsAfterDrag(card.offset, delta.x, 0);
      if (offset === card.offset) setPreview(null);
      else void place({ sceneId: card.sceneId, rowId: card.rowId, offset, span: card.span });
      return;
    }
    setPreview(null);
    const rowId = over?.data.current?.rowId as string | undefined;
    if (current.mode !== 'row' || !rowId || rowId === card.rowId) return;
    const span = spanOf(placementByScene.get(card.sceneId));
    void place({ sceneId: card.sceneId, rowId, offset: endOfRow(timelineRef.current.placements, rowId, card.sceneId), span });
  };

  const onDragCancel = () => {
    endGesture();
    setPreview(null);
  };

  const chooseAlign = (choice: AlignChoice) => {
    const target = menu && placementByScene.get(menu.sceneId);
    setMenu(null);
    if (!target) return;
    const offset = alignedOffset(choice, target, timeline.placements);
    if (offset !== null) void place({ sceneId: target.sceneId, rowId: target.rowId, offset, span: spanOf(target) });
  };

  const addRow = async () => {
    await guard(addTimelineRow(projectId, timeline.rows, (n) => t('planning.timelineName', { n })));
    await reload();
  };
  const rename = async (row: TimelineRow, name: string) => {
    await guard(renameTimelineRow(projectId, row, name));
    await reload();
  };
  const remove = async (row: TimelineRow) => {
    const count = timeline.placements.filter((p) => p.rowId === row.id).length;
    if (count > 0) {
      const yes = await confirm({ title: t('planning.deleteRowTitle', { name: row.name }), body: t('planning.deleteConfirm', { n: count }), danger: true });
      if (!yes) return;
    }
    await guard(deleteTimelineRow(projectId, row.id));
    await reload();
  };
  const toggle = useCallback((rowId: string) => {
    setCollapsed((previous) => {
      const next = new Set(previous);
      if (next.has(rowId)) next.delete(rowId);
      else next.add(rowId);
      return next;
    });
  }, []);

  const carriedScene = carried ? scenesById.get(carried) : undefined;
  return (
    <div className="plan-timeline">
      <div className="plan-timeline__bar">
        <Button size="sm" onClick={() => void addRow()}>
          {t('planning.newTimeline')}
        </Button>
      </div>
      <DndContext
        sensors={sensors}
        collisionDetection={pointerThenOverlap}
        onDragStart={onDragStart}
        onDragMove={onDragMove}
        onDragEnd={onDragEnd}
        onDragCancel={onDragCancel}
      >
        <div className={`tl-lanes${carried ? ' is-carrying' : ''}`}>
          <UnassignedLane>
            {unassigned.map((scene) => (
              <UnassignedCard key={scene.id} scene={scene} onOpen={openUnassigned} />
            ))}
          </UnassignedLane>
          {timeline.rows.map((row) => {
            const cards = timeline.placements.filter((p) => p.rowId === row.id && scenesById.has(p.sceneId));
            return (
              <TimelineLane
                key={row.id}
                row={row}
                placements={cards}
                collapsed={collapsed.has(row.id)}
                carrying={carried !== null}
                measuredHeights={cards.map((p) => heights.get(p.sceneId))}
                onToggle={toggle}
                onRename={(r, name) => void rename(r, name)}
                onDelete={(r) => void remove(r)}
              >
                {cards.map((p) => (
                  <PlacedCard
                    key={p.sceneId}
                    scene={scenesById.get(p.sceneId)}
                    sceneId={p.sceneId}
                    rowId={p.rowId}
                    offset={offsetOf(p)}
                    span={spanOf(p)}
                    previewOffset={preview?.sceneId === p.sceneId ? preview.offset : undefined}
                    previewSpan={preview?.sceneId === p.sceneId ? preview.span : undefined}
                    onMove={moveTo}
                    onResizePreview={previewSpan}
                    onResize={resizeTo}
                    onAlignMenu={openMenu}
                    onMeasure={measure}
                  />
                ))}
              </TimelineLane>
            );
          })}
        </div>
        <DragOverlay dropAnimation={null} modifiers={ghostModifiers}>
          {carried ? <TimelineGhost scene={carriedScene} /> : null}
        </DragOverlay>
      </DndContext>
      {menu ? <AlignMenu x={menu.x} y={menu.y} onChoose={chooseAlign} onClose={() => setMenu(null)} /> : null}
      <ConfirmModal {...modalProps} />
    </div>
  );
}

function UnassignedLane({ children }: { children: ReactNode }) {
  const { t } = useI18n();
  return (
    <div className="tl-lane tl-lane--unassigned">
      <div className="tl-lane__label">
        <span className="tl-lane__name">{t('planning.unassigned')}</span>
      </div>
      <div className="tl-unassigned">{children}</div>
    </div>
  );
}
