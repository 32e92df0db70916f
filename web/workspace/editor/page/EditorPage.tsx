// The editor page: the left panel (structure and the other tabs), the scene
// editor with its toolbar and title, focus mode and the save status.
import { EditorContent } from '@tiptap/react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { appEvents } from '../../../data/events';
import { dbGetActs, dbGetChapters, dbGetScenesByProject, dbUpdateSceneStyle, dbUpdateSceneTitle } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { loadAppSettings } from '../../../shell/settings';
import { matchShortcut, mergeShortcuts } from '../../../shell/frame/shortcuts';
import type { ShortcutMap } from '../../../shell/settings';
import logger from '../../../shell/logger';
import { accessCaps, useAppStore } from '../../../shell/store';
import { ConfirmModal, useConfirm } from '../../../ui/kit';
import { SceneBubbleMenu, SceneToolbar, loadSceneDocument, safeLinkHref, type EditorSaveStatus } from '../core';
import { StructureTree } from '../structure/StructureTree';
import { useStructureActions } from '../structure/useStructureActions';
import { readabilityOf } from './readability';
import { ActsPanel, ReadabilityPanel, SceneDetailsPanel } from './SidePanels';
import { useSceneLifecycle } from './useSceneLifecycle';
import '../editor.css';

export const LEFT_TABS = ['structure', 'acts', 'codex', 'sceneDetails', 'readability'] as const;
type LeftTab = (typeof LEFT_TABS)[number];
const LEFT_RAIL_KEY = 'editorLeftRailEnabled';
const TITLE_SAVE_DELAY_MS = 600;

const TAB_LABELS: Record<LeftTab, string> = {
  structure: 'editor.structure',
  acts: 'editor.acts',
  codex: 'codex.title',
  sceneDetails: 'editor.sceneDetails',
  readability: 'editor.readability',
};

function readOpenTabs(): LeftTab[] {
  try {
    const parsed: unknown = JSON.parse(localStorage.getItem(LEFT_RAIL_KEY) ?? 'null');
    if (Array.isArray(parsed)) return LEFT_TABS.filter((tab) => parsed.includes(tab));
  } catch {
    // Unreadable: the default.
  }
  return ['structure'];
}

const STATUS_SYMBOL: Record<EditorSaveStatus, string> = { saved: '✓', saving: '⟳', error: '✕', dirty: '●' };
const STATUS_KEY: Record<EditorSaveStatus, string> = {
  saved: 'editor.saved',
  saving: 'editor.saving',
  error: 'editor.saveFailed',
  dirty: 'editor.unsaved',
};

export function SaveStatusLabel({ status }: { status: EditorSaveStatus }) {
  const { t } = useI18n();
  return (
    <span className={`editor-save-status is-${status}`} role="status" data-status={status}>
      {STATUS_SYMBOL[status]} {t(STATUS_KEY[status])}
    </span>
  );
}

/** Links leave the web view only through the system's opener, never by navigating it. */
function openExternalLink(href: string) {
  const safe = safeLinkHref(href);
  if (safe) window.open(safe, '_blank', 'noopener,noreferrer');
}

export function EditorPage() {
  const { t, locale } = useI18n();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId));
  const activeSceneId = useAppStore((s) => s.projects.activeSceneId);
  const scenes = useAppStore((s) => s.projects.scenes);
  const chapters = useAppStore((s) => s.projects.chapters);
  const dailyWords = useAppStore((s) => s.ui.dailyWords);
  const dailyGoal = useAppStore((s) => s.ui.dailyGoal);
  const canEdit = accessCaps(useAppStore((s) => s.collab.myAccess)).canEditText;
  const canComment = accessCaps(useAppStore((s) => s.collab.myAccess)).canComment;
  const { confirm, modalProps } = useConfirm();
  const actions = useStructureActions(canEdit, (title) => confirm({ title }));

  const [focusMode, setFocusMode] = useState(false);
  const [typewriterMode, setTypewriterMode] = useState(false);
  const [openTabs, setOpenTabs] = useState<LeftTab[]>(readOpenTabs);
  const [title, setTitle] = useState('');
  const [approvedDismissed, setApprovedDismissed] = useState<string | null>(null);
  const [bubble, setBubble] = useState({ enabled: true, size: 13 });
  const [shortcuts, setShortcuts] = useState<ShortcutMap>(() => mergeShortcuts(null));
  const scrollRef = useRef<HTMLDivElement>(null);
  const editorBoxRef = useRef<HTMLDivElement>(null);
  const titleTimer = useRef<{ sceneId: string; title: string; timer: ReturnType<typeof setTimeout> } | null>(null);

  const scene = useAppStore((s) => s.projects.scenes.find((x) => x.id === s.projects.activeSceneId));
  const chapter = chapters.find((c) => c.id === scene?.chapterId);
  const life = useSceneLifecycle({ editable: canEdit, typewriterMode, editorScrollRef: scrollRef, openLink: openExternalLink });
  const { editor, record } = life;

  // The structure of the active project.
  useEffect(() => {
    if (!projectId) return;
    let live = true;
    void (async () => {
      const [chapterList, actList] = await Promise.all([dbGetChapters(projectId), dbGetActs(projectId)]);
      if (!live) return;
      const { projects } = useAppStore.getState();
      projects.setChapters(chapterList);
      projects.setActs(actList);
      const sceneList = await dbGetScenesByProject(projectId);
      if (!live) return;
      projects.setScenes([...sceneList].sort((a, b) => (a.order ?? 0) - (b.order ?? 0)));
    })().catch((error) => logger.error(`[editor] structure load failed: ${String(error)}`, 'editor'));
    return () => {
      live = false;
    };
  }, [projectId]);

  // App settings: bubble menu and shortcuts, again whenever shortcuts change.
  useEffect(() => {
    const read = () =>
      void loadAppSettings()
        .then((settings) => {
          setBubble({ enabled: settings.bubbleMenuEnabled !== false, size: settings.bubbleMenuSize || 13 });
          setShortcuts(mergeShortcuts(settings.shortcuts));
        })
        .catch(() => {});
    read();
    window.addEventListener('settings:shortcuts-changed', read);
    return () => window.removeEventListener('settings:shortcuts-changed', read);
  }, []);

  // The title of the loaded scene; a pending title write goes out before another scene shows.
  useEffect(() => {
    const pending = titleTimer.current;
    if (pending && pending.sceneId !== activeSceneId) {
      clearTimeout(pending.timer);
      titleTimer.current = null;
      void dbUpdateSceneTitle(pending.sceneId, pending.title);
    }
    setTitle(record && record.id === activeSceneId ? record.title : activeSceneId ? (scene?.title ?? '') : '—');
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [record, activeSceneId]);

  useEffect(
    () => () => {
      const pending = titleTimer.current;
      if (pending) {
        clearTimeout(pending.timer);
        void dbUpdateSceneTitle(pending.sceneId, pending.title);
      }
    },
    [],
  );

  const changeTitle = (next: string) => {
    if (!canEdit || !activeSceneId) return;
    const sceneId = activeSceneId;
    setTitle(next);
    useAppStore.getState().projects.updateScene(sceneId, { title: next });
    life.setTitleForSave(sceneId, next);
    if (titleTimer.current) clearTimeout(titleTimer.current.timer);
    titleTimer.current = {
      sceneId,
      title: next,
      timer: setTimeout(() => {
        titleTimer.current = null;
        void dbUpdateSceneTitle(sceneId, next);
      }, TITLE_SAVE_DELAY_MS),
    };
  };

  // Scene font and colour, on the editor element.
  const sceneFont = record?.fontFamily ?? scene?.fontFamily ?? null;
  const sceneColor = record?.textColor ?? scene?.textColor ?? null;
  const [style, setStyle] = useState<{ font: string | null; color: string | null }>({ font: null, color: null });
  useEffect(() => setStyle({ font: activeSceneId ? sceneFont : null, color: activeSceneId ? sceneColor : null }), [activeSceneId, sceneFont, sceneColor]);
  const changeSceneStyle = (fields: { fontFamily?: string; textColor?: string }, next: typeof style) => {
    if (!canEdit || !activeSceneId) return;
    setStyle(next);
    useAppStore.getState().projects.updateScene(activeSceneId, fields);
    void dbUpdateSceneStyle(activeSceneId, fields);
  };

  // Keyboard: save, focus mode, new scene (this page only).
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (useAppStore.getState().ui.currentPage !== 'editor') return;
      if (matchShortcut(event, shortcuts.saveScene)) {
        event.preventDefault();
        void life.saveNow().then((ok) => {
          useAppStore.getState().ui.pushToast(ok ? { tone: 'success', title: t('editor.sceneSaved') } : { tone: 'error', title: t('editor.saveFailed') });
        });
      } else if (matchShortcut(event, shortcuts.focusMode)) {
        event.preventDefault();
        setFocusMode((on) => !on);
      } else if (matchShortcut(event, shortcuts.newScene)) {
        event.preventDefault();
        void actions.addSceneSomewhere();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [shortcuts, life, actions, t]);

  // A jump request: open the scene, then put the cursor at the offset.
  const jumpRef = useRef<{ sceneId: string; charOffset: number } | null>(null);
  const [jumpTick, setJumpTick] = useState(0);
  useEffect(() => {
    const onJump = (request: { sceneId: string; charOffset: number }) => {
      jumpRef.current = request;
      const { projects } = useAppStore.getState();
      if (projects.activeSceneId !== request.sceneId) projects.setActiveScene(request.sceneId);
      else setJumpTick((n) => n + 1);
    };
    appEvents.on('editor:jumpTo', onJump);
    return () => appEvents.off('editor:jumpTo', onJump);
  }, []);
  useEffect(() => {
    const jump = jumpRef.current;
    if (!jump || !editor || life.loadedSceneId !== jump.sceneId) return;
    jumpRef.current = null;
    const position = Math.max(1, Math.min(jump.charOffset + 1, editor.state.doc.content.size));
    editor.chain().focus().setTextSelection(position).scrollIntoView().run();
  }, [editor, life.loadedSceneId, jumpTick]);

  const toggleTab = (tab: LeftTab) => {
    const next = openTabs.includes(tab) ? openTabs.filter((x) => x !== tab) : LEFT_TABS.filter((x) => x === tab || openTabs.includes(x));
    setOpenTabs(next);
    try {
      localStorage.setItem(LEFT_RAIL_KEY, JSON.stringify(next));
    } catch {
      // A preference only.
    }
  };

  const liveWords = useMemo(
    () => scenes.reduce((sum, s) => sum + (s.id === activeSceneId ? life.words : Number(s.wordCount) || 0), 0),
    [scenes, activeSceneId, life.words],
  );
  const figures = useMemo(() => readabilityOf(life.plainText), [life.plainText]);
  const showApproved = chapter?.status === 'approved' && approvedDismissed !== chapter.id;
  const goalReached = dailyGoal > 0 && dailyWords >= dailyGoal;
  const editorReady = !!activeSceneId && life.loadedSceneId === activeSceneId;

  return (
    <div className={`editor-layout${focusMode ? ' focus-mode' : ''}`} data-crdt={life.crdt ? 'on' : 'off'}>
      <nav className="editor-left-rail" aria-label={t('editor.structure')}>
        {LEFT_TABS.map((tab) => (
          <button key={tab} type="button" className={`editor-rail-btn${openTabs.includes(tab) ? ' is-active' : ''}`} aria-pressed={openTabs.includes(tab)} title={t(TAB_LABELS[tab])} onClick={() => toggleTab(tab)}>
            {t(TAB_LABELS[tab]).slice(0, 2)}
          </button>
        ))}
      </nav>
      {openTabs.length > 0 && (
        <aside className="editor-left-panel">
          <div className="editor-project-head">
            <div className="editor-project-title">{project?.title ?? '—'}</div>
            <div className="editor-project-counts">
              {liveWords.toLocaleString(locale)} {t('common.words')} · {chapters.length} {t('editor.chaptersLabel')}
            </div>
          </div>
          <div className="editor-left-panes">
            {openTabs.includes('structure') && <StructureTree actions={actions} canEdit={canEdit} sceneMode onOpenScene={(id) => useAppStore.getState().projects.setActiveScene(id)} />}
            {openTabs.includes('acts') && <ActsPanel actions={actions} canEdit={canEdit} />}
            {openTabs.includes('sceneDetails') && <SceneDetailsPanel scene={scene} actions={actions} canEdit={canEdit} />}
            {openTabs.includes('readability') && <ReadabilityPanel figures={figures} />}
          </div>
          <div className="editor-daily-goal">
            <div>
              {t('editor.dailyGoal')}
              {goalReached ? ' ✅' : ''}
            </div>
            <div>
              {dailyWords.toLocaleString(locale)}
              {dailyGoal > 0 ? ` / ${dailyGoal.toLocaleString(locale)}` : ''}
            </div>
            <div className="editor-daily-bar">
              <span style={{ width: `${Math.min(100, (dailyWords / Math.max(1, dailyGoal)) * 100)}%` }} />
            </div>
          </div>
        </aside>
      )}
      <main className="editor-column">
        <SceneToolbar
          editor={editor}
          canEdit={canEdit && editorReady}
          canComment={canComment}
          focusMode={focusMode}
          onToggleFocusMode={() => setFocusMode((on) => !on)}
          typewriterMode={typewriterMode}
          onToggleTypewriterMode={() => setTypewriterMode((on) => !on)}
          sceneFont={style.font}
          onSceneFontChange={(font) => changeSceneStyle({ fontFamily: font ?? undefined }, { ...style, font })}
          sceneTextColor={style.color}
          onSceneTextColorChange={(color) => changeSceneStyle({ textColor: color ?? undefined }, { ...style, color })}
          words={life.words}
          wordTarget={scene?.wordTarget ?? null}
          saveStatus={<SaveStatusLabel status={life.saveStatus} />}
          onImport={(doc, fileName) => {
            if (!canEdit || !editor) return;
            loadSceneDocument(editor, doc, { emitUpdate: true });
            useAppStore.getState().ui.pushToast({ tone: 'success', title: t('editor.importSuccess'), description: fileName });
          }}
        />
        {showApproved && chapter && (
          <div className="chapter-approved-notice" role="note">
            {t('editor.chapterApprovedWarning')}
            <button type="button" onClick={() => setApprovedDismissed(chapter.id)}>
              {t('editor.editAnyway')}
            </button>
          </div>
        )}
        {!activeSceneId ? (
          <div className="editor-empty-state">
            <h2>{t('editor.emptyStateTitle')}</h2>
            <p>{t('editor.emptyStateBody')}</p>
            <button type="button" disabled={!canEdit} onClick={() => void actions.addSceneSomewhere()}>
              {t('editor.emptyStateCta')}
            </button>
          </div>
        ) : null}
        <div className="editor-scroll" ref={scrollRef} hidden={!activeSceneId}>
          <input
            className="editor-title"
            placeholder={t('editor.sceneNamePlaceholder')}
            value={title}
            readOnly={!canEdit}
            onChange={(e) => changeTitle(e.target.value)}
          />
          <div
            ref={editorBoxRef}
            className={`novel-editor${typewriterMode ? ' typewriter-mode' : ''}`}
            data-scene-id={life.loadedSceneId ?? undefined}
            style={{
              ...(style.font ? { ['--scene-font-family' as string]: style.font } : {}),
              ...(style.color ? { ['--scene-text-color' as string]: style.color } : {}),
            }}
          >
            <EditorContent editor={editor} />
            <SceneBubbleMenu editor={editor} enabled={bubble.enabled} size={bubble.size} canEdit={canEdit} canComment={canComment} />
          </div>
        </div>
      </main>
      <ConfirmModal {...modalProps} />
    </div>
  );
}
