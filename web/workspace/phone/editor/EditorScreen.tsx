// The phone editor: the active scene's text with a format bar, the scene
// list, the scene's notes and a short AI conversation. The scene is loaded,
// bound and saved by the desktop editor's own lifecycle.
import '../screens.css';
import { EditorContent } from '@tiptap/react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { openExternalUrl } from '../../../shell/phone/externalLink';
import { ChromeButton, Eyebrow } from '../../../shell/phone/blocks';
import type { PhoneScreenProps } from '../../../shell/phone/screenProps';
import { accessCaps } from '../../../shell/store/access';
import { useAppStore } from '../../../shell/store';
import { useI18n } from '../../../i18n';
import { Tabs } from '../../../ui/kit';
import { useSceneLifecycle } from '../../editor/page/useSceneLifecycle';
import { insertAiText } from '../model/aiText';
import { chapterGroups, sceneStatus, STATUS_LOOK } from '../model/scenes';
import { useMobileText } from '../useMobileText';
import { useProjectStructure } from '../useProjectStructure';
import { AiTab } from './AiTab';
import { useViewport } from '../../../shell/frame/useViewport';
import { singleRowToolbar } from '../model/formatBarPlacement';
import { FormatBar } from './FormatBar';
import { useCommentLanding } from './useCommentLanding';
import { useFormatBarPlacement } from './useFormatBarPlacement';
import { NotesTab, useSceneComments } from './NotesTab';
import { SceneSheet } from './SceneSheets';
import { ThreadSheet } from './ThreadSheet';
import { jumpToComment } from '../../comments/jumpToComment';
import { ScenesTab } from './ScenesTab';
import * as structure from './structureActions';

export const PHONE_AUTOSAVE_MS = 800;
/** Long enough for the turned window to have its new size. */
const ORIENTATION_REFOCUS_MS = 180;
type EditorTab = 'scenes' | 'write' | 'notes' | 'ai';

export default function EditorScreen({ go, toast }: PhoneScreenProps) {
  const m = useMobileText();
  useProjectStructure();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const chapters = useAppStore((s) => s.projects.chapters);
  const scenes = useAppStore((s) => s.projects.scenes);
  const activeSceneId = useAppStore((s) => s.projects.activeSceneId);
  const canEdit = accessCaps(useAppStore((s) => s.collab.myAccess)).canEditText;
  const scrollRef = useRef<HTMLDivElement>(null);
  const [tab, setTab] = useState<EditorTab>('write');
  const [sheet, setSheet] = useState(false);
  const [thread, setThread] = useState<string | null>(null);
  const [toolsExpanded, setToolsExpanded] = useState(false);
  const oneRowTools = singleRowToolbar(useViewport());
  const barPlacement = useFormatBarPlacement(toolsExpanded && !oneRowTools);
  const life = useSceneLifecycle({
    editable: canEdit,
    typewriterMode: false,
    editorScrollRef: scrollRef,
    openLink: (href) => void openExternalUrl(href),
    autosaveDelayMs: PHONE_AUTOSAVE_MS,
  });

  // No scene chosen yet (or the chosen one is gone): the project's first.
  const groups = chapterGroups(chapters, scenes);
  const scene = scenes.find((s) => s.id === activeSceneId) ?? null;
  const firstScene = groups.flatMap((g) => g.scenes)[0] ?? null;
  useEffect(() => {
    if (!scene && firstScene) useAppStore.getState().projects.setActiveScene(firstScene.id);
  }, [scene, firstScene]);

  // "Saved" once a scene with words is written.
  const lastStatus = useRef(life.saveStatus);
  useEffect(() => {
    const was = lastStatus.current;
    lastStatus.current = life.saveStatus;
    if (life.saveStatus === 'saved' && was !== 'saved' && life.words > 0) toast(m('editorSaved'));
  }, [life.saveStatus, life.words, m, toast]);

  // Turning the phone loses the caret on some systems: the Write tab takes it back.
  const editor = life.editor;
  useEffect(() => {
    if (tab !== 'write' || !editor) return;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const refocus = () => {
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(() => !editor.isDestroyed && editor.commands.focus(), ORIENTATION_REFOCUS_MS);
    };
    window.addEventListener('orientationchange', refocus);
    return () => {
      window.removeEventListener('orientationchange', refocus);
      if (timer !== null) clearTimeout(timer);
    };
  }, [tab, editor]);

  const { t } = useI18n();
  useCommentLanding(
    editor,
    life.loadedSceneId,
    useCallback(() => setTab('write'), []),
    useCallback(() => toast(t('editor.commentJumpFailed')), [toast, t]),
  );

  const notes = useSceneComments(scene?.id ?? null);
  const chapter = chapters.find((c) => c.id === scene?.chapterId);

  const addScene = async (chapterId: string) => {
    await structure.addScene(chapterId, 'Untitled scene');
    toast(m('editorSceneAdded'));
    setTab('write');
  };
  const addChapter = async () => {
    if (await structure.addChapter('New chapter')) toast(m('editorChapterAdded'));
    else toast(m('planCreateNovelFirst'));
  };
  const insert = (text: string) => {
    if (!life.editor) return toast(m('editorOpenWriteFirst'));
    if (insertAiText(life.editor, text)) {
      setTab('write');
      toast(m('editorInserted'));
    }
  };

  if (!projectId || !scene) {
    return (
      <div className="qs-mob-ed">
        <div className="qs-mob-ed-bar">
          <ChromeButton icon="chevL" aria-label={m('back')} onClick={() => go('dashboard')} />
        </div>
        <div className="qs-mob-empty">
          {projectId ? (
            <button type="button" className="qs-mob-ed-add qs-press" onClick={() => void addChapter()}>{m('editorNewChapter')}</button>
          ) : (
            m('planCreateNovelFirst')
          )}
        </div>
      </div>
    );
  }

  const status = sceneStatus(scene.status);
  const look = STATUS_LOOK[status];
  const openNotes = notes.comments.filter((c) => !c.resolved).length;

  return (
    <div className="qs-mob-ed">
      <div className="qs-mob-ed-bar">
        <ChromeButton icon="chevL" aria-label={m('back')} onClick={() => go('dashboard')} />
        <div style={{ flex: 1, minWidth: 0, textAlign: 'center' }}>
          <div className="qs-mob-ellipsis qs-mob-ed-title" data-testid="mobile-editor-scene-title">{scene.title}</div>
          <Eyebrow>{chapter?.title ?? ''}</Eyebrow>
        </div>
        <ChromeButton icon="more" aria-label={m('sceneActions')} onClick={() => setSheet(true)} />
      </div>
      <div style={{ padding: '0 16px 10px' }}>
        <Tabs
          items={[
            { key: 'scenes', label: m('editorTabScenes') },
            { key: 'write', label: m('editorTabWrite') },
            { key: 'notes', label: openNotes > 0 ? `${m('editorTabNotes')} ${openNotes}` : m('editorTabNotes') },
            { key: 'ai', label: m('editorTabAI') },
          ]}
          value={tab}
          onChange={(k) => setTab(k as EditorTab)}
        />
      </div>
      <div ref={scrollRef} className="qs-scroll qs-mob-ed-body" hidden={tab !== 'write'} style={barPlacement ? { paddingBottom: barPlacement.textRoom } : undefined}>
        <div className="qs-mob-ed-head">
          <h2 className="qs-mob-ed-scene-title">{scene.title}</h2>
          <span className="qs-mob-badge" style={{ color: look.color, background: look.tint }}>{look.label.toUpperCase()}</span>
        </div>
        <EditorContent
          editor={life.editor}
          className="qs-mobile-prose"
          spellCheck
          data-testid="mobile-editor-text"
          onClick={(e) => {
            const mark = (e.target as HTMLElement).closest?.('[data-comment]');
            const id = mark?.getAttribute('data-comment');
            if (!id) return;
            // The thread sheet, not the keyboard: a tap on a mark is not a start of typing.
            life.editor?.commands.blur();
            setThread(id);
          }}
        />
      </div>
      {tab === 'write' && life.editor ? <FormatBar editor={life.editor} words={life.words} expanded={toolsExpanded} onExpandedChange={setToolsExpanded} placement={barPlacement} oneRow={oneRowTools} expandLabel={m('expandToolbar')} collapseLabel={m('collapseToolbar')} /> : null}
      {tab === 'scenes' ? (
        <div className="qs-scroll qs-mob-ed-body">
          <ScenesTab go={go} toast={toast} onWrite={() => setTab('write')} onAddScene={(id) => void addScene(id)} onAddChapter={() => void addChapter()} />
        </div>
      ) : null}
      {tab === 'notes' ? (
        <div className="qs-scroll qs-mob-ed-body">
          <NotesTab editor={life.editor} sceneId={scene.id} notes={notes} toast={toast} onJump={() => setTab('write')} />
        </div>
      ) : null}
      {tab === 'ai' ? (
        <div className="qs-scroll qs-mob-ed-body">
          <AiTab sceneTitle={scene.title} synopsis={scene.synopsis} toast={toast} onInsert={insert} />
        </div>
      ) : null}
      <ThreadSheet
        commentId={thread}
        editor={life.editor}
        onClose={() => setThread(null)}
        toast={toast}
        onShow={(markId) => {
          setTab('write');
          setTimeout(() => jumpToComment(life.editor, markId), 0);
        }}
      />
      {sheet ? <SceneSheet scene={scene} onClose={() => setSheet(false)} toast={toast} /> : null}
    </div>
  );
}
