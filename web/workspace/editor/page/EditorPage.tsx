// The editor page: the left panel (structure and the other tabs), the scene
// editor with its toolbar and title, focus mode and the save status. Each job
// of the page lives in a hook named after it; this file lays them out.
import { EditorContent } from '@tiptap/react';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { useI18n } from '../../../i18n';
import { dataIsIncomplete, useDataProblems } from '../../../shell/frame/dataProblems';
import { combineSaveStates, publishEditorSaveState, useSaveState } from '../../../shell/frame/saveStatus';
import { accessCaps, useAppStore } from '../../../shell/store';
import { useViewport } from '../../../shell/frame/useViewport';
import { BottomSheet, ConfirmModal, Icon, useConfirm } from '../../../ui/kit';
import { SceneBubbleMenu, SceneToolbar, codexDraftFromSelection, loadSceneDocument, safeLinkHref, type SceneDocument } from '../core';
import { AddToCodexDialog } from '../codex/AddToCodexDialog';
import { CodexListPanel } from '../codex/CodexListPanel';
import type { CodexMode } from '../codex/useCodexMode';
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
import { SaveStatusLabel } from './SaveStatusLabel';
import { ActsPanel, ReadabilityPanel, SceneDetailsPanel } from './SidePanels';
import { useEditorCodex } from './useEditorCodex';
import { useEditorKeys } from './useEditorKeys';
import { useEditorSettings } from './useEditorSettings';
import { useJumpRequests } from './useJumpRequests';
import { LEFT_TABS, TAB_ICONS, TAB_LABELS, useLeftTabs, type LeftTab } from './useLeftTabs';
import { useProjectStructure } from './useProjectStructure';
import { useSceneLifecycle } from './useSceneLifecycle';
import { useSceneStyle } from './useSceneStyle';
import { useSceneTitle } from './useSceneTitle';
import { canDetach } from '../../../platform/windowBridge';
import { detachAiPanel } from '../../../shell/windows/detachedPages';
import { AiTextPreview, RightRailButtons, useAiEditorSession, useAiPanelBridge } from '../../ai/editorMount';
import { HistoryButton, SceneHistoryDialog, useSceneHistory } from '../../history';
import { CommentBodyDialog, ReattachBar, ReviewFocusSelect, useCommentActions } from '../../comments';
import '../editor.css';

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
  useProjectStructure(projectId);
  const { bubble, shortcuts } = useEditorSettings();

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
  const [focusMode, setFocusMode] = useState(false);
  const [typewriterMode, setTypewriterMode] = useState(false);
  const { openTabs, toggleTab } = useLeftTabs();
  const [approvedDismissed, setApprovedDismissed] = useState<string | null>(null);
  const scrollRef = useRef<HTMLDivElement>(null);
  const editorBoxRef = useRef<HTMLDivElement>(null);

  const scene = useAppStore((s) => s.projects.scenes.find((x) => x.id === s.projects.activeSceneId));
  const chapter = chapters.find((c) => c.id === scene?.chapterId);
  const sceneLifecycle = useSceneLifecycle({
    editable: canEdit,
    typewriterMode,
    editorScrollRef: scrollRef,
    openLink: openExternalLink,
    codexMode: codexEntryId !== null,
    onCodexChange: (current) => codexRef.current?.changed(current),
    manualSaveLabel: () => t('editor.snapshotManualSave'),
  });
  const { editor, record } = sceneLifecycle;
  const history = useSceneHistory({
    editor,
    projectId,
    sceneId: codexEntryId === null ? sceneLifecycle.loadedSceneId : null,
    crdt: sceneLifecycle.crdt,
    saveNow: sceneLifecycle.saveNow,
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
  const commentsRef = useRef<ReturnType<typeof useCommentActions> | null>(null);
  const { codex, entries: codexEntries, draft: codexDraft, setDraft: setCodexDraft, saveDraft: saveCodexDraft, openMarkUnder: openCodexMarkUnder } = useEditorCodex({
    entryId: codexEntryId,
    setEntryId: setCodexEntryId,
    codexRef,
    sceneLifecycle,
    projectId,
    activeSceneId,
    canEdit,
    onHighlightsApplied: () => commentsRef.current?.rematchCodexEntry(),
    t,
  });
  const codexMode = codexEntryId !== null;
  const windowSaveState = useSaveState();
  // While stored data could not be read, no "start afresh" is offered over it.
  const incomplete = dataIsIncomplete(useDataProblems());
  const comments = useCommentActions({
    editor: codexMode ? sceneLifecycle.codexEditor : editor,
    loadedSceneId: codexMode ? null : sceneLifecycle.loadedSceneId,
    projectId,
    codexEntryId,
    t,
  });
  commentsRef.current = comments;
  // Leaving the editor page drops a re-attach in progress.
  useEffect(() => () => useAppStore.getState().ui.setPendingCommentReattach(null), []);

  const openScene = (id: string) => {
    codex.close();
    useAppStore.getState().projects.setActiveScene(id);
  };

  const { title, changeTitle } = useSceneTitle({ activeSceneId, storeTitle: scene?.title, record, canEdit, codex, saveTitle: sceneLifecycle.saveTitle });
  const { style, changeFont, changeColor } = useSceneStyle({ activeSceneId, scene, record, codexMode, canEdit });

  // The frame's top bar shows the same status: the editor's own part is published to it.
  const publishedStatus = codexMode ? codex.status : sceneLifecycle.saveStatus;
  useLayoutEffect(() => publishEditorSaveState(publishedStatus), [publishedStatus]);
  useEffect(() => () => publishEditorSaveState('saved'), []);

  const toggleFocusMode = useCallback(() => setFocusMode((on) => !on), []);
  useEditorKeys({ shortcuts, sceneLifecycle, codexRef, canEdit, toggleFocusMode, addScene: actions.addSceneSomewhere, t });
  useJumpRequests(editor, sceneLifecycle.loadedSceneId, codexRef);

  const readabilityShown = openTabs.includes('readability');
  const figures = useMemo(() => readabilityOf(readabilityShown ? sceneLifecycle.plainText : ''), [readabilityShown, sceneLifecycle.plainText]);
  const showApproved = !codexMode && chapter?.status === 'approved' && approvedDismissed !== chapter.id;
  const editorReady = codexMode ? sceneLifecycle.codexEditor !== null : !!activeSceneId && sceneLifecycle.loadedSceneId === activeSceneId;
  const ownSaveStatus = codexMode ? codex.status : sceneLifecycle.saveStatus;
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
      data-crdt={sceneLifecycle.crdt ? 'on' : 'off'}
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
          canComment={canComment && (!codexMode || sceneLifecycle.codexEditor !== null)}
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
          onToggleFocusMode={toggleFocusMode}
          typewriterMode={typewriterMode}
          onToggleTypewriterMode={() => setTypewriterMode((on) => !on)}
          sceneFont={style.font}
          onSceneFontChange={changeFont}
          sceneTextColor={style.color}
          onSceneTextColorChange={changeColor}
          words={codexMode ? 0 : sceneLifecycle.words}
          liveSceneId={codexMode ? null : sceneLifecycle.loadedSceneId}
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
            value={title}
            readOnly={!canEdit}
            onChange={(e) => changeTitle(e.target.value)}
          />
          <div
            ref={editorBoxRef}
            className={`novel-editor${typewriterMode ? ' typewriter-mode' : ''}`}
            data-scene-id={codexMode ? undefined : (sceneLifecycle.loadedSceneId ?? undefined)}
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
