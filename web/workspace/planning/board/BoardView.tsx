import { DndContext, DragOverlay, type DragEndEvent, type DragStartEvent } from '@dnd-kit/core';
import { useCallback, useMemo, useState } from 'react';
import type { LocalChapter, LocalScene } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { useAppStore } from '@/shell/store';
import { useViewport } from '@/shell/frame/useViewport';
import { dbCreateScene, dbUpdateSceneTitle } from '../data/planningData';
import { jumpBetweenTargets, NARROW_AUTO_SCROLL, pointerThenOverlap, usePlanningSensors } from '../dnd';
import type { SceneActions } from '../hooks/useSceneActions';
import { useTensionCommits } from '../hooks/useTensionCommits';
import type { WriteGuard } from '../hooks/useWriteGuard';
import { STATUSES, type SceneStatus } from '../model/statuses';
import { BoardCard, BoardCardGhost } from './BoardCard';
import { BoardColumn } from './BoardColumn';
import { DraftCard } from './DraftCard';
import { SceneEditPanel, type SceneEdit } from './SceneEditPanel';

const columnKeys = jumpBetweenTargets('x', 'column');

interface BoardViewProps {
  scenes: readonly LocalScene[];
  chapters: readonly LocalChapter[];
  draftStatus: SceneStatus | null;
  onDraftChange(status: SceneStatus | null): void;
  actions: SceneActions;
  guard: WriteGuard;
}

export function BoardView({ scenes, chapters, draftStatus, onDraftChange, actions, guard }: BoardViewProps) {
  const { t } = useI18n();
  const sensors = usePlanningSensors(columnKeys);
  const narrow = useViewport().width < 960;
  const tension = useTensionCommits();
  const [dragged, setDragged] = useState<LocalScene | null>(null);
  const [panelSceneId, setPanelSceneId] = useState<string | null>(null);
  const byStatus = useMemo(() => {
    const groups = new Map<string, LocalScene[]>(STATUSES.map((s) => [s.status, []]));
    for (const scene of scenes) groups.get(scene.status)?.push(scene);
    return groups;
  }, [scenes]);

  const onDragStart = ({ active }: DragStartEvent) => {
    setDragged(scenes.find((s) => s.id === active.data.current?.sceneId) ?? null);
  };
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    setDragged(null);
    const sceneId = active.data.current?.sceneId as string | undefined;
    const status = over?.data.current?.status as string | undefined;
    const scene = scenes.find((s) => s.id === sceneId);
    if (!scene || !status || status === scene.status) return;
    void actions.update(scene.id, { status });
  };

  const saveDraft = async (status: SceneStatus, title: string) => {
    const { pushToast } = useAppStore.getState().ui;
    const chapter = chapters[0];
    if (!chapter) {
      pushToast({ tone: 'error', title: t('planning.createChapterFirst') });
      onDraftChange(null);
      return;
    }
    if (title.trim() === '') {
      pushToast({ tone: 'error', title: t('planning.newSceneTitleRequired') });
      return;
    }
    onDraftChange(null);
    const scene = await guard(dbCreateScene(chapter.id, title.trim(), { status }));
    if (scene) useAppStore.getState().projects.addScene(scene);
  };

  const closePanel = useCallback(() => setPanelSceneId(null), []);
  const panelScene = panelSceneId ? scenes.find((s) => s.id === panelSceneId) : undefined;
  const savePanel = (fields: SceneEdit) => {
    if (!panelScene) return;
    setPanelSceneId(null);
    void actions.update(panelScene.id, fields);
    // The editor shows the title of the scene's text record: it is renamed with it.
    if (fields.title !== panelScene.title) void guard(dbUpdateSceneTitle(panelScene.id, fields.title));
  };

  return (
    // A click anywhere but on a card (or the panel, which keeps its clicks) closes the panel.
    <div className="plan-board" onClick={(event) => !(event.target as Element).closest('.board-card') && closePanel()}>
      <DndContext
        sensors={sensors}
        collisionDetection={pointerThenOverlap}
        autoScroll={narrow ? NARROW_AUTO_SCROLL : true}
        onDragStart={onDragStart}
        onDragEnd={onDragEnd}
        onDragCancel={() => setDragged(null)}
      >
        <div className="plan-board__columns">
          {STATUSES.map(({ status, labelKey, dot }) => {
            const list = byStatus.get(status) ?? [];
            const drafting = draftStatus === status;
            return (
              <BoardColumn
                key={status}
                status={status}
                label={t(labelKey)}
                dot={dot}
                count={list.length}
                empty={list.length === 0 && !drafting}
                onAddScene={(s) => onDraftChange(s)}
              >
                {drafting ? <DraftCard onSave={(title) => void saveDraft(status, title)} onCancel={() => onDraftChange(null)} /> : null}
                {list.map((scene) => (
                  <BoardCard
                    key={scene.id}
                    scene={scene}
                    onOpenPanel={setPanelSceneId}
                    onOpenInEditor={actions.openInEditor}
                    onTensionChange={tension.change}
                    onTensionCommit={tension.requestCommit}
                  />
                ))}
              </BoardColumn>
            );
          })}
        </div>
        <DragOverlay dropAnimation={null}>{dragged ? <BoardCardGhost scene={dragged} /> : null}</DragOverlay>
      </DndContext>
      {panelScene ? (
        <SceneEditPanel
          key={panelScene.id}
          scene={panelScene}
          onSave={savePanel}
          onClose={closePanel}
          onOpenInEditor={() => actions.openInEditor(panelScene.id)}
        />
      ) : null}
    </div>
  );
}
