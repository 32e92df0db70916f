// The structure tree: chapters with their scenes, flat or grouped by act,
// reordered by dragging (chapters among chapters, scenes into any chapter).
import { DndContext, closestCenter, useDroppable, type DragEndEvent } from '@dnd-kit/core';
import { SortableContext, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { memo, useMemo, useRef, useState, type ReactNode } from 'react';
import type { LocalChapter, LocalScene } from '../../../data/functions/types';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { useLiveWordsAmong, useStructureDragSensors } from '../core';
import type { StructureActions } from './useStructureActions';
import { SKIP_FROM_CHAPTERS, useOffscreenChapters } from './useOffscreenChapters';
import {
  chapterDragId,
  chapterWordCount,
  dropZoneId,
  groupChapters,
  groupedByDefault,
  parseDragId,
  parseWordTarget,
  sceneDragId,
  sceneListIgnoringCounts,
  scenesByChapter,
} from './treeModel';
import { useNumberFormat } from '../../dashboard/hooks/useNumberFormat';
import { contentTemplates } from '../../templates/contentTemplates';
import { Dropdown } from '../../../ui/kit';

export const GROUPED_KEY = 'editorChaptersGrouped';

/** A chapter's review states; "approved" shows the approved notice over its scenes. */
export const CHAPTER_STATUSES = [
  ['draft', 'editor.chapterStatusDraft'],
  ['in_review', 'editor.chapterStatusInReview'],
  ['approved', 'editor.chapterStatusApproved'],
] as const;

function readGrouped(chapterCount: number): boolean {
  let stored: string | null = null;
  try {
    stored = localStorage.getItem(GROUPED_KEY);
  } catch {
    // Unreadable preference: the default applies.
  }
  return groupedByDefault(stored, chapterCount);
}

interface TreeProps {
  actions: StructureActions;
  canEdit: boolean;
  /** The active scene is marked only while a scene (not a codex entry) is open. */
  sceneMode: boolean;
  onOpenScene: (sceneId: string) => void;
}

export function StructureTree({ actions, canEdit, sceneMode, onOpenScene }: TreeProps) {
  const { t } = useI18n();
  const chapters = useAppStore((s) => s.projects.chapters);
  const [sceneList] = useState(sceneListIgnoringCounts);
  const scenes = useAppStore((s) => sceneList(s.projects.scenes));
  const acts = useAppStore((s) => s.projects.acts);
  const [open, setOpen] = useState(true);
  const [grouped, setGrouped] = useState(() => readGrouped(chapters.length));
  const sensors = useStructureDragSensors();
  const showGroups = grouped && acts.length > 0;
  // One changed scene (its count, its title) re-renders its own chapter's row only.
  const groupsRef = useRef<Map<string, readonly LocalScene[]>>(new Map());
  const sceneGroups = useMemo(() => (groupsRef.current = scenesByChapter(scenes, groupsRef.current)), [scenes]);
  // A skipped chapter clips what it paints to its box: while a row is dragged, every chapter is laid out whole.
  const [dragging, setDragging] = useState(false);
  const skipsOffscreen = chapters.length >= SKIP_FROM_CHAPTERS && !dragging;

  const toggleGrouped = () => {
    const next = !grouped;
    setGrouped(next);
    try {
      localStorage.setItem(GROUPED_KEY, String(next));
    } catch {
      // The preference is a convenience.
    }
  };

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    setDragging(false);
    if (!canEdit || !over) return;
    const from = parseDragId(active.id);
    const to = parseDragId(over.id);
    if (!from || !to) return;
    if (from.kind === 'chapter' && to.kind === 'chapter') actions.dropChapter(from.id, to.id);
    if (from.kind === 'scene' && to.kind === 'scene') actions.dropScene(from.id, { sceneId: to.id });
    if (from.kind === 'scene' && to.kind === 'drop') actions.dropScene(from.id, { chapterId: to.id });
  };

  const chapterList = (list: LocalChapter[]) => (
    <ChapterSortables chapters={list}>
      {list.map((chapter) => (
        <ChapterRow
          key={chapter.id}
          chapter={chapter}
          scenes={sceneGroups.get(chapter.id) ?? NO_SCENES}
          actions={actions}
          canEdit={canEdit}
          sceneMode={sceneMode}
          onOpenScene={onOpenScene}
        />
      ))}
    </ChapterSortables>
  );

  return (
    <div className="structure-tree" aria-label={t('editor.structure')}>
      <div className="structure-tree-head">
        <button type="button" className="structure-tree-title" aria-expanded={open} onClick={() => setOpen(!open)}>
          {t('editor.structure')}
        </button>
        <button
          type="button"
          className="structure-tree-mode"
          title={grouped ? t('editor.flatList') : t('editor.groupByAct')}
          aria-label={grouped ? t('editor.flatList') : t('editor.groupByAct')}
          onClick={toggleGrouped}
        >
          {grouped ? '≡' : '▤'}
        </button>
      </div>
      {open && (
        <DndContext sensors={sensors} collisionDetection={closestCenter} onDragStart={() => setDragging(true)} onDragEnd={onDragEnd} onDragCancel={() => setDragging(false)}>
          {showGroups ? (
            <div className="structure-tree-body">
              {groupChapters(chapters, acts, t('editor.actGroupOther')).map((group) => (
                <ChapterBox key={group.key} tag="section" className="structure-group" skips={skipsOffscreen} chapters={chapters} scenes={sceneGroups}>
                  <h4 className="structure-group-label">{group.label}</h4>
                  {chapterList(group.chapters)}
                </ChapterBox>
              ))}
            </div>
          ) : (
            <ChapterBox tag="div" className="structure-tree-body" skips={skipsOffscreen} chapters={chapters} scenes={sceneGroups}>
              {chapterList(chapters)}
            </ChapterBox>
          )}
        </DndContext>
      )}
      <button
        type="button"
        className="structure-add-chapter"
        disabled={!canEdit}
        title={canEdit ? undefined : t('share.readOnlyHint')}
        onClick={() => void actions.addChapter()}
      >
        {t('editor.addChapter')}
      </button>
    </div>
  );
}

const NO_SCENES: readonly LocalScene[] = [];

/** An element holding chapters, whose chapters off screen are skipped in a long tree; `chapters` and `scenes` are the tree's own lists, new when any changes. */
function ChapterBox({ tag: Tag, className, skips, chapters, scenes, children }: { tag: 'div' | 'section'; className: string; skips: boolean; chapters: readonly LocalChapter[]; scenes: unknown; children: ReactNode }) {
  const { setBody, attributes } = useOffscreenChapters(skips, chapters, scenes);
  return (
    <Tag ref={setBody} className={className} {...attributes}>
      {children}
    </Tag>
  );
}

/** The chapters' sortable list; its ids change only when the chapters do. */
function ChapterSortables({ chapters, children }: { chapters: LocalChapter[]; children: ReactNode }) {
  const items = useMemo(() => chapters.map((c) => chapterDragId(c.id)), [chapters]);
  return (
    <SortableContext items={items} strategy={verticalListSortingStrategy}>
      {children}
    </SortableContext>
  );
}

/** A chapter's words: its scenes' stored counts, the open scene's live count in place of its own. */
function ChapterWords({ chapterId, scenes, target }: { chapterId: string; scenes: readonly LocalScene[]; target: number }) {
  const { t } = useI18n();
  const format = useNumberFormat();
  const stored = useAppStore((s) => chapterWordCount(s.projects.scenes, chapterId));
  const ids = useMemo(() => scenes.map((s) => s.id), [scenes]);
  const live = useLiveWordsAmong(ids);
  const liveStored = useAppStore((s) => (live ? Number(s.projects.scenes.find((x) => x.id === live.sceneId)?.wordCount) || 0 : 0));
  const words = stored - (live ? liveStored - live.words : 0);
  const percent = target > 0 ? Math.min(100, Math.round((words / target) * 100)) : 0;
  return (
    <div className="structure-chapter-words">
      {format(words)} {t('common.words')}
      {target > 0 && (
        <span className="structure-goal-bar" role="progressbar" aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100}>
          <span style={{ width: `${percent}%` }} />
        </span>
      )}
    </div>
  );
}

interface ChapterRowProps {
  chapter: LocalChapter;
  scenes: readonly LocalScene[];
  actions: StructureActions;
  canEdit: boolean;
  sceneMode: boolean;
  onOpenScene: (sceneId: string) => void;
}

function Sortable({ id, disabled, className, children }: { id: string; disabled: boolean; className: string; children: ReactNode }) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id, disabled });
  return (
    <div
      ref={setNodeRef}
      className={`${className}${isDragging ? ' is-dragging' : ''}`}
      style={{ transform: CSS.Transform.toString(transform), transition }}
      {...attributes}
      {...listeners}
    >
      {children}
    </div>
  );
}

function EmptyChapterDrop({ chapterId }: { chapterId: string }) {
  const { setNodeRef, isOver } = useDroppable({ id: dropZoneId(chapterId) });
  return <div ref={setNodeRef} className={`structure-drop-zone${isOver ? ' is-over' : ''}`} aria-hidden="true" />;
}

const ChapterRow = memo(function ChapterRow({ chapter, scenes, actions, canEdit, sceneMode, onOpenScene }: ChapterRowProps) {
  const { t } = useI18n();
  const expanded = useAppStore((s) => s.projects.expandedChapters.has(chapter.id));
  const toggleChapter = useAppStore((s) => s.projects.toggleChapter);
  const activeSceneId = useAppStore((s) => s.projects.activeSceneId);
  const [renaming, setRenaming] = useState(false);
  const sceneIds = useMemo(() => scenes.map((s) => sceneDragId(s.id)), [scenes]);

  return (
    <Sortable id={chapterDragId(chapter.id)} disabled={!canEdit || renaming} className="structure-chapter">
      <div className="structure-chapter-row">
        <button
          type="button"
          className="structure-expand"
          aria-label={expanded ? 'Collapse' : 'Expand'}
          onClick={() => toggleChapter(chapter.id)}
        >
          {expanded ? '▾' : '▸'}
        </button>
        {renaming ? (
          <input
            className="structure-rename"
            defaultValue={chapter.title}
            aria-label={t('editor.renameChapter')}
            autoFocus
            onKeyDown={(e) => {
              e.stopPropagation();
              if (e.key === 'Enter') e.currentTarget.blur();
              if (e.key === 'Escape') {
                e.currentTarget.value = chapter.title;
                setRenaming(false);
              }
            }}
            onBlur={(e) => {
              if (renaming) actions.renameChapter(chapter.id, e.currentTarget.value);
              setRenaming(false);
            }}
          />
        ) : (
          <span className="structure-chapter-title" onDoubleClick={() => canEdit && setRenaming(true)}>
            {chapter.title}
          </span>
        )}
        <button type="button" className="structure-add-scene" aria-label={t('editor.newScene')} disabled={!canEdit} onClick={() => void actions.addScene(chapter.id)}>
          +
        </button>
        <SceneTemplateMenu disabled={!canEdit} onChoose={(templateId) => void actions.addScene(chapter.id, templateId)} />
        <button type="button" className="structure-delete" aria-label={t('editor.deleteChapter')} title={t('editor.deleteChapter')} disabled={!canEdit} onClick={() => void actions.deleteChapter(chapter.id)}>
          ×
        </button>
      </div>
      <ChapterWords chapterId={chapter.id} scenes={scenes} target={chapter.wordTarget ?? 0} />
      {expanded && (
        <div className="structure-chapter-body" onPointerDown={(e) => e.stopPropagation()}>
          {scenes.length === 0 ? (
            <EmptyChapterDrop chapterId={chapter.id} />
          ) : (
            <SortableContext items={sceneIds} strategy={verticalListSortingStrategy}>
              {scenes.map((scene) => (
                <SceneRow key={scene.id} scene={scene} active={sceneMode && scene.id === activeSceneId} canEdit={canEdit} actions={actions} onOpen={onOpenScene} />
              ))}
            </SortableContext>
          )}
          <textarea
            className="structure-notes"
            placeholder={t('editor.chapterNotesPlaceholder')}
            value={chapter.notes ?? ''}
            readOnly={!canEdit}
            rows={Math.max(1, (chapter.notes ?? '').split('\n').length)}
            onChange={(e) => actions.changeNotes(chapter.id, e.target.value)}
          />
          <ChapterMetaRow chapter={chapter} actions={actions} canEdit={canEdit} />
          <input
            className="structure-goal"
            type="number"
            min={0}
            placeholder={t('editor.chapterGoalPlaceholder')}
            title={t('editor.chapterGoal')}
            value={chapter.wordTarget ?? ''}
            readOnly={!canEdit}
            onChange={(e) => actions.setChapterWordTarget(chapter.id, parseWordTarget(e.target.value))}
          />
        </div>
      )}
    </Sortable>
  );
});

/** "Add scene from template": a new scene in the chapter, starting from one of the content templates. */
function SceneTemplateMenu({ disabled, onChoose }: { disabled: boolean; onChoose: (templateId: string) => void }) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const anchorRef = useRef<HTMLButtonElement | null>(null);
  return (
    <>
      <button
        ref={anchorRef}
        type="button"
        className="structure-add-scene structure-add-from-template"
        aria-label={t('editor.addSceneFromTemplate')}
        title={t('editor.addSceneFromTemplate')}
        aria-haspopup="menu"
        aria-expanded={open}
        disabled={disabled}
        onPointerDown={(e) => e.stopPropagation()}
        onClick={() => setOpen(!open)}
      >
        ⧉
      </button>
      <Dropdown open={open} onOpenChange={setOpen} anchorRef={anchorRef} role="menu" aria-label={t('editor.addSceneFromTemplate')}>
        {contentTemplates.map((template) => (
          <button
            key={template.id}
            type="button"
            role="menuitem"
            className="structure-template-item"
            onClick={() => {
              setOpen(false);
              onChoose(template.id);
            }}
          >
            {t(template.labelKey)}
          </button>
        ))}
      </Dropdown>
    </>
  );
}

function ChapterMetaRow({ chapter, actions, canEdit }: { chapter: LocalChapter; actions: StructureActions; canEdit: boolean }) {
  const { t } = useI18n();
  const acts = useAppStore((s) => s.projects.acts);
  const knownAct = acts.some((a) => a.id === chapter.actId);
  return (
    <div className="structure-chapter-meta">
      {acts.length > 0 && (
        <label>
          {t('editor.chapterAct')}
          <select
            value={knownAct ? chapter.actId : ''}
            disabled={!canEdit}
            onChange={(e) => actions.setChapterAct(chapter.id, e.target.value || undefined)}
          >
            <option value="">—</option>
            {acts.map((act) => (
              <option key={act.id} value={act.id}>
                {act.label}
              </option>
            ))}
          </select>
        </label>
      )}
      <label>
        {t('editor.chapterStatus')}
        <select value={chapter.status || 'draft'} disabled={!canEdit} onChange={(e) => actions.setChapterStatus(chapter.id, e.target.value)}>
          {CHAPTER_STATUSES.map(([value, key]) => (
            <option key={value} value={value}>
              {t(key)}
            </option>
          ))}
        </select>
      </label>
    </div>
  );
}

const SceneRow = memo(function SceneRow({ scene, active, canEdit, actions, onOpen }: { scene: LocalScene; active: boolean; canEdit: boolean; actions: StructureActions; onOpen: (id: string) => void }) {
  const { t } = useI18n();
  const { attributes, listeners, setNodeRef, transform, transition } = useSortable({ id: sceneDragId(scene.id), disabled: !canEdit });
  return (
    <div
      ref={setNodeRef}
      className={`structure-scene${active ? ' is-active' : ''}`}
      style={{ transform: CSS.Transform.toString(transform), transition }}
      {...attributes}
      {...listeners}
      role="button"
      aria-current={active ? 'true' : undefined}
      onClick={() => onOpen(scene.id)}
    >
      <span className={`structure-status-dot status-${scene.status || 'idea'}`} aria-hidden="true" />
      <span className="structure-scene-title">{scene.title}</span>
      <button
        type="button"
        className="structure-delete"
        aria-label={t('editor.deleteScene')}
        title={t('editor.deleteScene')}
        disabled={!canEdit}
        onPointerDown={(e) => e.stopPropagation()}
        onClick={(e) => {
          e.stopPropagation();
          actions.deleteScene(scene);
        }}
      >
        ×
      </button>
    </div>
  );
});
