// The editor page: the left panel (structure and the other tabs), the scene
// editor with its toolbar and title, focus mode and the save status.
import { EditorContent } from '@tiptap/react';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type MouseEvent as ReactMouseEvent } from 'react';
import { appEvents } from '../../../data/events';
import { dbGetActs, dbGetChapters, dbGetScenesByProject, dbUpdateSceneStyle } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { loadAppSettings } from '../../../shell/settings';
import { matchShortcut, mergeShortcuts } from '../../../shell/frame/shortcuts';
import { dataIsIncomplete, useDataProblems } from '../../../shell/frame/dataProblems';
import { combineSaveStates, publishEditorSaveState, useSaveState } from '../../../shell/frame/saveStatus';
import { pushSaveFailedToast, saveNowAndTell } from '../../../shell/frame/saveToast';
import { getPersistenceProblem } from '../../../data/persistence';
import type { ShortcutMap } from '../../../shell/settings';
import logger from '../../../platform/logger';
import { accessCaps, useAppStore } from '../../../shell/store';
import { useViewport } from '../../../shell/frame/useViewport';
import { BottomSheet, ConfirmModal, Icon, useConfirm, type IconName } from '../../../ui/kit';
import { SceneBubbleMenu, SceneToolbar, codexDraftFromSelection, loadSceneDocument, safeLinkHref, useCodexMarks, type CodexDraft, type EditorSaveStatus, type SceneDocument } from '../core';
import { AddToCodexDialog } from '../codex/AddToCodexDialog';
import { addSelectionToCodex } from '../codex/addToCodex';
import { CodexListPanel } from '../codex/CodexListPanel';
import { useCodexEntries } from '../codex/useCodexEntries';
import { useCodexMode, type CodexMode } from '../codex/useCodexMode';
import { LeftPanes } from '../layout/LeftPanes';
import { DailyGoal, ProjectCounts } from '../layout/ProjectFigures';
import { gridColumns } from '../layout/panelSizes';
import { ResizeHandle } from '../layout/ResizeHandle';
import { editorRightPanel, rightPanelBreadcrumb, subscribeEditorRightPanel } from '../layout/rightPanelSlot';
import { useEditorLayout } from '../layout/useEditorLayout';
import { editorText } from '../pendingTexts';
import { EditorTour } from '../tour/EditorTour';
import { StructureTree } from '../structure/StructureTree';
import { useStructureActions } from '../structure/useStructureActions';
import { readabilityOf } from './readability';
import { ActsPanel, ReadabilityPanel, SceneDetailsPanel } from './SidePanels';
import { useSceneLifecycle } from './useSceneLifecycle';
import { canDetach } from '../../../platform/windowBridge';
import { detachAiPanel } from '../../../shell/windows/detachedPages';
import { AiTextPreview, RightRailButtons, useAiEditorSession, useAiPanelBridge } from '../../ai/editorMount';
import { HistoryButton, SceneHistoryDialog, useSceneHistory } from '../../history';
import { CommentBodyDialog, ReattachBar, ReviewFocusSelect, useCommentActions } from '../../comments';
import '../editor.css';

export const LEFT_TABS = ['structure', 'acts', 'codex', 'sceneDetails', 'readability'] as const;
type LeftTab = (typeof LEFT_TABS)[number];
const LEFT_RAIL_KEY = 'editorLeftRailEnabled';

const TAB_LABELS: Record<LeftTab, string> = {
  structure: 'editor.structure',
  acts: 'editor.acts',
  codex: 'codex.title',
  sceneDetails: 'editor.sceneDetails',
  readability: 'editor.readability',
};

const TAB_ICONS: Record<LeftTab, IconName> = {
  structure: 'list',
  acts: 'board',
  codex: 'codex',
  sceneDetails: 'sliders',
  readability: 'chart',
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

/**
 * The window's one save status (the editor's own joined with every other
 * write); "Save failed — retry?" is a button that saves everything now.
 */
export function SaveStatusLabel({ status }: { status: EditorSaveStatus }) {
  const { t } = useI18n();
  const text = `${STATUS_SYMBOL[status]} ${t(STATUS_KEY[status])}`;
  if (status === 'error') {
    return (
      <button type="button" className={`editor-save-status is-${status}`} data-status={status} onClick={() => void saveNowAndTell(t)}>
        {text}
      </button>
    );
  }
  return (
    <span className={`editor-save-status is-${status}`} role="status" data-status={status}>
      {text}
    </span>
  );
}

/** Links leave the web view only through the system's opener, never by navigating it. */
function openExternalLink(href: string) {
  const safe = safeLinkHref(href);
  if (safe) window.open(safe, '_blank', 'noopener,noreferrer');
}

export function EditorPage() {
  const { t } = useI18n();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId));
  const activeSceneId = useAppStore((s) => s.projects.activeSceneId);
  const chapters = useAppStore((s) => s.projects.chapters);
  const canEdit = accessCaps(useAppStore((s) => s.collab.myAccess)).canEditText;
  const canComment = accessCaps(useAppStore((s) => s.collab.myAccess)).canComment;
  const { confirm, modalProps } = useConfirm();
  // A stable confirm keeps the actions, and so the structure tree, from changing on every render.
  const askConfirm = useCallback((title: string) => confirm({ title }), [confirm]);
  const actions = useStructureActions(canEdit, askConfirm);

  const viewport = useViewport();
  const phone = viewport.isPhoneScreen;
  const narrow = viewport.isMobileScreen;
  // Phones and low windows get the AI panel as a bottom sheet instead of a side panel.
  const aiAsSheet = phone || (narrow && viewport.height < 500);
  const layout = useEditorLayout(phone);
  const RightPanelContent = useSyncExternalStore(subscribeEditorRightPanel, editorRightPanel, editorRightPanel);
  const [aiSheetOpen, setAiSheetOpen] = useState(false);
  const aiButtonRef = useRef<HTMLButtonElement>(null);
  const [codexEntryId, setCodexEntryId] = useState<string | null>(null);
  const codexRef = useRef<CodexMode | null>(null);
  const [codexDraft, setCodexDraft] = useState<CodexDraft | null>(null);
  const [focusMode, setFocusMode] = useState(false);
  const [typewriterMode, setTypewriterMode] = useState(false);
  const [openTabs, setOpenTabs] = useState<LeftTab[]>(readOpenTabs);
  const [title, setTitle] = useState('');
  const [approvedDismissed, setApprovedDismissed] = useState<string | null>(null);
  const [bubble, setBubble] = useState({ enabled: true, size: 13 });
  const [shortcuts, setShortcuts] = useState<ShortcutMap>(() => mergeShortcuts(null));
  const scrollRef = useRef<HTMLDivElement>(null);
  const editorBoxRef = useRef<HTMLDivElement>(null);

  const scene = useAppStore((s) => s.projects.scenes.find((x) => x.id === s.projects.activeSceneId));
  const chapter = chapters.find((c) => c.id === scene?.chapterId);
  const life = useSceneLifecycle({
    editable: canEdit,
    typewriterMode,
    editorScrollRef: scrollRef,
    openLink: openExternalLink,
    codexMode: codexEntryId !== null,
    onCodexChange: (current) => codexRef.current?.changed(current),
    manualSaveLabel: () => t('editor.snapshotManualSave'),
  });
  const { editor, record } = life;
  const history = useSceneHistory({
    editor,
    projectId,
    sceneId: codexEntryId === null ? life.loadedSceneId : null,
    crdt: life.crdt,
    saveNow: life.saveNow,
    t,
  });
  const [historyBase, setHistoryBase] = useState<SceneDocument | null>(null);
  const openHistory = () => {
    // "vs. current" compares with the text as it stands when the dialog opens.
    setHistoryBase(editor && !editor.isDestroyed ? (editor.getJSON() as SceneDocument) : null);
    history.setHistoryOpen(true);
  };
  useAiEditorSession();
  useAiPanelBridge(editor);
  const { entries: codexEntries, addEntry: addCodexEntry } = useCodexEntries();
  const { applyCodexMarks } = useCodexMarks(editor, codexEntries);
  const commentsRef = useRef<ReturnType<typeof useCommentActions> | null>(null);
  const codex = useCodexMode({
    entryId: codexEntryId,
    setEntryId: setCodexEntryId,
    entries: codexEntries,
    editor: life.codexEditor,
    canEdit,
    saveScene: life.saveNow,
    applyHighlights: () => {
      applyCodexMarks();
      // A codex entry keeps its text plain: its comments are found again by their quotes.
      commentsRef.current?.rematchCodexEntry();
    },
  });
  codexRef.current = codex;
  const codexMode = codexEntryId !== null;
  const windowSaveState = useSaveState();
  // While stored data could not be read, no "start afresh" is offered over it.
  const incomplete = dataIsIncomplete(useDataProblems());
  const comments = useCommentActions({
    editor: codexMode ? life.codexEditor : editor,
    loadedSceneId: codexMode ? null : life.loadedSceneId,
    projectId,
    codexEntryId,
    t,
  });
  commentsRef.current = comments;
  // Leaving the editor page drops a re-attach in progress.
  useEffect(() => () => useAppStore.getState().ui.setPendingCommentReattach(null), []);

  // Any change of the active scene, by any route, brings the editor back to it.
  const shownSceneRef = useRef(activeSceneId);
  useEffect(() => {
    if (shownSceneRef.current !== activeSceneId) codex.close();
    shownSceneRef.current = activeSceneId;
  }, [activeSceneId, codex.close]);

  // An entry another page asked to open, once the editor knows it.
  const pendingCodexEntryId = useAppStore((s) => s.ui.pendingCodexEntryId);
  useEffect(() => {
    if (!pendingCodexEntryId || !codexEntries.some((e) => e.id === pendingCodexEntryId)) return;
    useAppStore.getState().ui.setPendingCodexEntryId(null);
    codex.open(pendingCodexEntryId);
  }, [pendingCodexEntryId, codexEntries, codex.open]);

  const openScene = (id: string) => {
    codex.close();
    useAppStore.getState().projects.setActiveScene(id);
  };

  const openCodexMarkUnder = (event: ReactMouseEvent<HTMLElement>) => {
    const target = event.target instanceof Element ? event.target.closest('[data-codex]') : null;
    const id = target?.getAttribute('data-codex');
    if (id && codexEntries.some((e) => e.id === id)) codex.open(id);
  };

  const saveCodexDraft = async (draft: CodexDraft) => {
    if (!projectId || !canEdit) return;
    try {
      const entry = await addSelectionToCodex(projectId, editor, draft);
      addCodexEntry(entry);
      applyCodexMarks([entry, ...codexEntries]);
      setCodexDraft(null);
    } catch (error) {
      logger.error(`[editor] codex entry not created: ${String(error)}`, 'editor');
      useAppStore.getState().ui.pushToast({ tone: 'error', title: t('common.error') });
    }
  };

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

  // The title of the loaded scene.
  useEffect(() => {
    setTitle(record && record.id === activeSceneId ? record.title : activeSceneId ? (scene?.title ?? '') : '—');
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [record, activeSceneId]);

  const changeTitle = (next: string) => {
    if (codexMode) {
      codex.rename(next);
      return;
    }
    if (!canEdit || !activeSceneId) return;
    const sceneId = activeSceneId;
    setTitle(next);
    useAppStore.getState().projects.updateScene(sceneId, { title: next });
    life.saveTitle(sceneId, next);
  };

  // Scene font and colour, on the editor element.
  const sceneFont = record?.fontFamily ?? scene?.fontFamily ?? null;
  const sceneColor = record?.textColor ?? scene?.textColor ?? null;
  const [style, setStyle] = useState<{ font: string | null; color: string | null }>({ font: null, color: null });
  useEffect(
    () => setStyle({ font: activeSceneId && !codexMode ? sceneFont : null, color: activeSceneId && !codexMode ? sceneColor : null }),
    [activeSceneId, sceneFont, sceneColor, codexMode],
  );
  const changeSceneStyle = (fields: { fontFamily?: string; textColor?: string }, next: typeof style) => {
    if (!canEdit || !activeSceneId) return;
    setStyle(next);
    useAppStore.getState().projects.updateScene(activeSceneId, fields);
    void dbUpdateSceneStyle(activeSceneId, fields);
  };

  // The frame's top bar shows the same status: the editor's own part is published to it.
  const publishedStatus = codexMode ? codex.status : life.saveStatus;
  useLayoutEffect(() => publishEditorSaveState(publishedStatus), [publishedStatus]);
  useEffect(() => () => publishEditorSaveState('saved'), []);

  // Keyboard: save, focus mode, new scene (this page only).
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (useAppStore.getState().ui.currentPage !== 'editor') return;
      if (matchShortcut(event, shortcuts.saveScene)) {
        event.preventDefault();
        // One save and one toast: the frame leaves this key to the editor page.
        const toast = useAppStore.getState().ui.pushToast;
        const tell = (ok: boolean, savedTitle: string) =>
          ok ? toast({ tone: 'success', title: savedTitle }) : pushSaveFailedToast(t, getPersistenceProblem());
        if (codexRef.current?.entryId) {
          void codexRef.current.saveNow().then((ok) => tell(ok, t('editor.codexEntrySaved')));
          return;
        }
        const manual = canEdit ? life.saveManually() : null;
        if (manual) void manual.then((ok) => tell(ok, t('editor.sceneSaved')));
        else void saveNowAndTell(t);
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
  }, [shortcuts, life, actions, t, canEdit]);

  // A jump request: open the scene, then put the cursor at the offset.
  const jumpRef = useRef<{ sceneId: string; charOffset: number } | null>(null);
  const [jumpTick, setJumpTick] = useState(0);
  useEffect(() => {
    const onJump = (request: { sceneId: string; charOffset: number }) => {
      jumpRef.current = request;
      codexRef.current?.close();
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

  const readabilityShown = openTabs.includes('readability');
  const figures = useMemo(() => readabilityOf(readabilityShown ? life.plainText : ''), [readabilityShown, life.plainText]);
  const showApproved = !codexMode && chapter?.status === 'approved' && approvedDismissed !== chapter.id;
  const editorReady = codexMode ? life.codexEditor !== null : !!activeSceneId && life.loadedSceneId === activeSceneId;
  const ownSaveStatus = codexMode ? codex.status : life.saveStatus;
  const saveStatus = combineSaveStates(windowSaveState, ownSaveStatus);
  const leftShown = openTabs.length > 0 && !layout.leftCollapsed;
  // While the AI panel lives in a window of its own the editor draws none.
  const panelDetached = useAppStore((s) => s.ui.rightPanelDetached);
  const rightShown = !aiAsSheet && !layout.rightCollapsed && !panelDetached;
  const breadcrumb = rightPanelBreadcrumb({
    codexEntryName: codexMode ? codex.name : null,
    chapterTitle: chapter?.title,
    sceneTitle: scene?.title,
    codexLabel: t('codex.title'),
    sceneTitlePlaceholder: t('editor.sceneNamePlaceholder'),
  });
  const columns = focusMode
    ? undefined
    : gridColumns({ phone, leftWidth: layout.left.width, leftShown, rightWidth: layout.right.width, rightShown });

  // The tree of a 300-scene project is costly to render: it follows its own
  // props and store slices, not every render of the page (each keystroke).
  const openSceneRef = useRef(openScene);
  openSceneRef.current = openScene;
  const structureTree = useMemo(
    () => <StructureTree actions={actions} canEdit={canEdit} sceneMode={!codexMode} onOpenScene={(id) => openSceneRef.current(id)} />,
    [actions, canEdit, codexMode],
  );

  const renderTab = (tab: LeftTab) => {
    switch (tab) {
      case 'structure':
        return structureTree;
      case 'acts':
        return <ActsPanel actions={actions} canEdit={canEdit} />;
      case 'codex':
        return <CodexListPanel entries={codexEntries} activeEntryId={codexEntryId} onOpen={codex.open} />;
      case 'sceneDetails':
        return <SceneDetailsPanel scene={scene} actions={actions} canEdit={canEdit} />;
      case 'readability':
        return <ReadabilityPanel figures={figures} />;
    }
  };

  return (
    <div
      className={`editor-layout${focusMode ? ' focus-mode' : ''}${phone ? ' is-phone' : ''}`}
      data-crdt={life.crdt ? 'on' : 'off'}
      data-mode={codexMode ? 'codex' : 'scene'}
      style={columns ? { gridTemplateColumns: columns } : undefined}
    >
      {!phone && (
        <nav className="editor-left-rail" aria-label={t('editor.structure')}>
          {LEFT_TABS.map((tab) => (
            <button key={tab} type="button" className={`editor-rail-btn${openTabs.includes(tab) ? ' is-active' : ''}`} aria-pressed={openTabs.includes(tab)} aria-label={t(TAB_LABELS[tab])} title={t(TAB_LABELS[tab])} onClick={() => toggleTab(tab)}>
              <Icon name={TAB_ICONS[tab]} size={18} />
            </button>
          ))}
        </nav>
      )}
      {leftShown ? (
        <aside className="editor-left-panel">
          {phone && (
            <button type="button" className="editor-panel-collapse" aria-label={t('editor.collapseLeftPanel')} title={t('editor.collapseLeftPanel')} onClick={() => layout.setLeftCollapsed(true)}>
              <Icon name="chevL" size={16} />
            </button>
          )}
          {codexMode && (
            <button type="button" className="editor-back-to-scene" onClick={codex.close}>
              {'← '}
              {t('editor.backToScene')}
            </button>
          )}
          <div className="editor-project-head">
            <div className="editor-project-title">{project?.title ?? '—'}</div>
            <ProjectCounts />
          </div>
          <LeftPanes tabs={openTabs} dividerLabel={t('editor.resizePanels')} renderTab={renderTab} />
          <DailyGoal />
        </aside>
      ) : (
        <div className="editor-left-panel is-hidden" aria-hidden="true" />
      )}
      {leftShown ? (
        <ResizeHandle orientation="vertical" label={t('editor.resizeLeftPanel')} className="editor-left-handle" onDrag={layout.left.onDrag} onStep={layout.left.onStep} />
      ) : (
        <div className="editor-resize-handle is-hidden" aria-hidden="true" />
      )}
      <main className="editor-column">
        {phone && layout.leftCollapsed && openTabs.length > 0 && (
          <button type="button" className="editor-float-btn is-left" aria-label={t('editor.expandLeftPanel')} title={t('editor.expandLeftPanel')} onClick={() => layout.setLeftCollapsed(false)}>
            <Icon name="chevR" size={16} />
          </button>
        )}
        {narrow && !codexMode && scene && (
          <div className="editor-crumb">
            <span>
              {chapter?.title ?? ''} · {scene.title}
            </span>
            <SaveStatusLabel status={saveStatus} />
          </div>
        )}
        <SceneToolbar
          editor={editor}
          canEdit={canEdit && editorReady && !codexMode}
          canComment={canComment && (!codexMode || life.codexEditor !== null)}
          onAddComment={() => comments.handleAddCommentClick('note')}
          onAddTodo={() => comments.handleAddCommentClick('todo')}
          onAddMarginNote={comments.handleAddMarginNote}
          onAiReview={comments.aiReviewAllowed && !comments.aiReviewLoading ? () => void comments.handleAiReview() : undefined}
          reviewFocus={
            comments.aiReviewAllowed ? <ReviewFocusSelect focus={comments.aiReviewFocus} onChange={comments.setAiReviewFocus} disabled={comments.aiReviewLoading} t={t} /> : undefined
          }
          isPhone={phone}
          isNarrow={narrow}
          focusMode={focusMode}
          onToggleFocusMode={() => setFocusMode((on) => !on)}
          typewriterMode={typewriterMode}
          onToggleTypewriterMode={() => setTypewriterMode((on) => !on)}
          sceneFont={style.font}
          onSceneFontChange={(font) => changeSceneStyle({ fontFamily: font ?? undefined }, { ...style, font })}
          sceneTextColor={style.color}
          onSceneTextColorChange={(color) => changeSceneStyle({ textColor: color ?? undefined }, { ...style, color })}
          words={codexMode ? 0 : life.words}
          liveSceneId={codexMode ? null : life.loadedSceneId}
          wordTarget={codexMode ? null : (scene?.wordTarget ?? null)}
          saveStatus={<SaveStatusLabel status={saveStatus} />}
          historyButton={!codexMode && activeSceneId ? <HistoryButton onOpen={openHistory} disabled={!editorReady} /> : undefined}
          onImport={(doc, fileName) => {
            if (!canEdit || !editor || codexMode) return;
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
        {!codexMode && <AiTextPreview editor={editor} />}
        {!codexMode && comments.pendingReattach && <ReattachBar editor={editor} onConfirm={comments.confirmReattach} onCancel={comments.cancelReattach} />}
        {!activeSceneId && !codexMode ? (
          <div className="editor-empty-state">
            <h2>{t('editor.emptyStateTitle')}</h2>
            {incomplete ? (
              <p>{t('crashRecovery.dataProblem.hiddenStart')}</p>
            ) : (
              <>
                <p>{t('editor.emptyStateBody')}</p>
                <button type="button" disabled={!canEdit} onClick={() => void actions.addSceneSomewhere()}>
                  {t('editor.emptyStateCta')}
                </button>
              </>
            )}
          </div>
        ) : null}
        <div className="editor-scroll" ref={scrollRef} hidden={!activeSceneId && !codexMode}>
          <input
            className="editor-title"
            placeholder={codexMode ? t('editor.codexNamePlaceholder') : t('editor.sceneNamePlaceholder')}
            value={codexMode ? codex.name : title}
            readOnly={!canEdit}
            onChange={(e) => changeTitle(e.target.value)}
          />
          <div
            ref={editorBoxRef}
            className={`novel-editor${typewriterMode ? ' typewriter-mode' : ''}`}
            data-scene-id={codexMode ? undefined : (life.loadedSceneId ?? undefined)}
            data-codex-entry={codexMode ? codexEntryId : undefined}
            style={{
              ...(style.font ? { ['--scene-font-family' as string]: style.font } : {}),
              ...(style.color ? { ['--scene-text-color' as string]: style.color } : {}),
            }}
            onClick={openCodexMarkUnder}
          >
            <EditorContent editor={editor} />
            <SceneBubbleMenu
              editor={editor}
              enabled={bubble.enabled && !codexMode}
              size={bubble.size}
              canEdit={canEdit}
              canComment={canComment}
              onAddComment={() => comments.handleAddCommentClick('note')}
              onAddToCodex={projectId ? () => setCodexDraft(codexDraftFromSelection(editor)) : undefined}
            />
          </div>
        </div>
        {aiAsSheet && RightPanelContent && (
          <button type="button" className="editor-float-btn is-ai" aria-label={editorText(t, 'editor.openAiAssistant')} title={editorText(t, 'editor.openAiAssistant')} onClick={() => setAiSheetOpen(true)}>
            <Icon name="spark" size={18} />
          </button>
        )}
      </main>
      {rightShown ? (
        <ResizeHandle orientation="vertical" label={t('editor.resizeRightPanel')} className="editor-right-handle" onDrag={layout.right.onDrag} onStep={layout.right.onStep} />
      ) : (
        <div className="editor-resize-handle is-hidden" aria-hidden="true" />
      )}
      {rightShown ? (
        <aside className="editor-right-panel" aria-label={t('editor.aiPanelTitle')}>
          {RightPanelContent ? (
            <RightPanelContent editor={editor} breadcrumb={breadcrumb} asSheet={false} onCollapse={() => layout.setRightCollapsed(true)} onDetach={canDetach() ? () => void detachAiPanel().catch(() => {}) : undefined} />
          ) : (
            <>
              <div className="editor-right-head">
                <span className="editor-right-title">{t('editor.aiPanelTitle')}</span>
                <button type="button" className="editor-panel-collapse" aria-label={t('editor.collapseRightPanel')} title={t('editor.collapseRightPanel')} onClick={() => layout.setRightCollapsed(true)}>
                  <Icon name="chevR" size={16} />
                </button>
              </div>
              <div className="editor-right-crumb">{breadcrumb}</div>
            </>
          )}
        </aside>
      ) : (
        <div className="editor-right-panel is-hidden" aria-hidden="true" />
      )}
      {!phone && (
        <nav className="editor-right-rail" aria-label={t('editor.aiAssistant')}>
          <RightRailButtons
            open={rightShown}
            setOpen={(open) => layout.setRightCollapsed(!open)}
            aiButtonRef={aiButtonRef}
            openSheet={aiAsSheet ? () => setAiSheetOpen(true) : undefined}
          />
        </nav>
      )}
      {aiAsSheet && RightPanelContent && (
        <BottomSheet open={aiSheetOpen} onClose={() => setAiSheetOpen(false)} title={t('editor.aiAssistant')} maxH={0.92}>
          <RightPanelContent editor={editor} breadcrumb={breadcrumb} asSheet />
        </BottomSheet>
      )}
      <CommentBodyDialog request={comments.bodyRequest} onClose={comments.closeBodyRequest} />
      {history.historyOpen && <SceneHistoryDialog history={history} currentDoc={historyBase} />}
      <AddToCodexDialog draft={codexDraft} onCancel={() => setCodexDraft(null)} onSave={saveCodexDraft} />
      <EditorTour sceneOpen={editorReady && !codexMode} viewportWidth={viewport.width} aiButtonRef={aiButtonRef} rightPanelOpen={rightShown} />
      <ConfirmModal {...modalProps} />
    </div>
  );
}
