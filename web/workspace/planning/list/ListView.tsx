import { DndContext, closestCenter, type DragEndEvent } from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { Fragment, memo, useMemo } from 'react';
import type { LocalAct, LocalChapter, LocalScene } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { useAppStore } from '@/shell/store';
import { Select, type SelectOption } from '@/ui/kit/Select';
import { dbReorderScenes } from '../data/planningData';
import { usePlanningSensors } from '../dnd';
import type { SceneActions } from '../hooks/useSceneActions';
import type { WriteGuard } from '../hooks/useWriteGuard';
import { actIdOfScene, dropListRow } from '../model/listOrder';
import { statusInfo, STATUSES, tensionColor } from '../model/statuses';

interface ListViewProps {
  /** Every scene of the project, in store order. */
  allScenes: readonly LocalScene[];
  shown: readonly LocalScene[];
  chapters: readonly LocalChapter[];
  acts: readonly LocalAct[];
  characters: readonly string[];
  actions: SceneActions;
  guard: WriteGuard;
}

interface RowProps {
  scene: LocalScene;
  chapterOptions: readonly SelectOption[];
  statusOptions: readonly SelectOption[];
  characters: readonly string[];
  actions: SceneActions;
}

function povOptions(current: string, characters: readonly string[]): SelectOption[] {
  const names = current && !characters.includes(current) ? [current, ...characters] : characters;
  return [{ value: '', label: '—' }, ...[...new Set(names)].map((name) => ({ value: name, label: name }))];
}

const ListRow = memo(function ListRow({ scene, chapterOptions, statusOptions, characters, actions }: RowProps) {
  const { t } = useI18n();
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } = useSortable({ id: scene.id });
  const status = statusInfo(scene.status);
  return (
    <tr
      ref={setNodeRef}
      className={`plan-list__row${isDragging ? ' is-dragging' : ''}`}
      data-scene-id={scene.id}
      style={{ transform: CSS.Translate.toString(transform), transition }}
    >
      <td className="plan-list__scene">
        <button ref={setActivatorNodeRef} type="button" className="plan-list__handle" aria-label={t('planning.reorderHandle')} title={t('planning.reorderHandle')} {...attributes} {...listeners}>
          ⠿
        </button>
        <button type="button" className="plan-list__open" onClick={() => actions.openInEditor(scene.id)}>
          <span className={`board-col__dot ${status?.dot ?? ''}`} aria-hidden="true" />
          <span className="plan-list__title">{scene.title}</span>
          {scene.synopsis ? <span className="plan-list__synopsis">{scene.synopsis}</span> : null}
        </button>
      </td>
      <td>
        <Select label={t('planning.chapter')} value={scene.chapterId} options={chapterOptions} onChange={(chapterId) => void actions.update(scene.id, { chapterId })} />
      </td>
      <td>
        <Select label={t('planning.pov')} value={scene.pov ?? ''} options={povOptions(scene.pov ?? '', characters)} onChange={(pov) => void actions.update(scene.id, { pov })} />
      </td>
      <td className="plan-list__words">{scene.wordCount ?? 0}</td>
      <td>
        <Select label={t('planning.status')} value={scene.status} options={statusOptions} onChange={(value) => void actions.update(scene.id, { status: value })} />
      </td>
      <td>
        <span className="plan-list__tension" role="img" aria-label={`${t('planning.tension')} ${scene.tension ?? 0}`}>
          <span style={{ width: `${scene.tension ?? 0}%`, background: tensionColor(scene.tension ?? 0) }} />
        </span>
      </td>
    </tr>
  );
});

export function ListView({ allScenes, shown, chapters, acts, characters, actions, guard }: ListViewProps) {
  const { t } = useI18n();
  const sensors = usePlanningSensors(sortableKeyboardCoordinates);
  const chapterOptions = useMemo(() => chapters.map((c) => ({ value: c.id, label: c.title })), [chapters]);
  const statusOptions = useMemo(() => STATUSES.map((s) => ({ value: s.status, label: t(s.labelKey) })), [t]);
  const actLabels = useMemo(() => new Map(acts.map((a) => [a.id, a.label])), [acts]);

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (!over || active.id === over.id) return;
    const drop = dropListRow(allScenes, shown, String(active.id), String(over.id));
    if (!drop) return;
    useAppStore.getState().projects.setScenes(drop.order);
    void (async () => {
      if (drop.moved) await guard(actions.update(drop.moved.id, { chapterId: drop.moved.chapterId, act: drop.moved.act }));
      await guard(dbReorderScenes(drop.order.map((s) => s.id)));
    })();
  };

  let previousAct: string | null | undefined;
  return (
    <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
      <table className="plan-list">
        <thead>
          <tr>
            <th>{t('planning.scene')}</th>
            <th>{t('planning.chapter')}</th>
            <th>{t('planning.pov')}</th>
            <th>{t('planning.wordsColumn')}</th>
            <th>{t('planning.status')}</th>
            <th>{t('planning.tension')}</th>
          </tr>
        </thead>
        <tbody>
          <SortableContext items={shown.map((s) => s.id)} strategy={verticalListSortingStrategy}>
            {shown.map((scene) => {
              const act = actIdOfScene(scene, chapters);
              const divider = acts.length > 0 && act !== previousAct;
              previousAct = act;
              return (
                <Fragment key={scene.id}>
                  {divider ? (
                    <tr className="plan-list__divider">
                      <td colSpan={6}>{(act && actLabels.get(act)) || t('planning.noAct')}</td>
                    </tr>
                  ) : null}
                  <ListRow scene={scene} chapterOptions={chapterOptions} statusOptions={statusOptions} characters={characters} actions={actions} />
                </Fragment>
              );
            })}
          </SortableContext>
        </tbody>
      </table>
    </DndContext>
  );
}
