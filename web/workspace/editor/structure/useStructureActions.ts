// The structure actions. Every one of them changes the manuscript, so every
// one does nothing without `canEditText`.
import { useCallback, useEffect, useMemo, useRef } from 'react';
import {
  dbCreateAct,
  dbCreateChapter,
  dbCreateScene,
  dbDeleteAct,
  dbDeleteChapter,
  dbDeleteScene,
  dbRenameChapter,
  dbReorderChapters,
  dbReorderScenes,
  dbSaveScene,
  dbSetChapterAct,
  dbSetChapterStatus,
  dbUpdateAct,
  dbUpdateChapterNotes,
  dbUpdateChapterWordTarget,
  dbUpdateScene,
} from '../../../data/functions';
import type { LocalChapter, LocalScene } from '../../../data/functions/types';
import { DelayedValue } from '../../../data/delayedSave';
import { useI18n } from '../../../i18n';
import logger from '../../../platform/logger';
import { useAppStore } from '../../../shell/store';
import { moveChapter, moveScene } from './treeModel';
import { countDocWords } from '../core/countWords';
import { findContentTemplate } from '../../templates/contentTemplates';

export const SCENE_DELETE_DELAY_MS = 5000;
export const NOTES_SAVE_DELAY_MS = 600;

const store = () => useAppStore.getState();

function report(what: string) {
  return (error: unknown) => logger.error(`[editor] ${what} failed: ${String(error)}`, 'editor');
}

export function useStructureActions(canEdit: boolean, confirm: (title: string) => Promise<boolean>) {
  const { t } = useI18n();
  const notesSaves = useRef(new Map<string, DelayedValue<string>>());
  const deleteTimers = useRef(new Map<string, ReturnType<typeof setTimeout>>());
  const canEditRef = useRef(canEdit);
  canEditRef.current = canEdit;

  // Pending notes are written on leaving; pending scene deletes are dropped
  // (the scene stays stored, as if Undo had been pressed).
  useEffect(() => {
    const notes = notesSaves.current;
    const deletes = deleteTimers.current;
    return () => {
      notes.forEach((save) => save.flush());
      deletes.forEach((timer) => clearTimeout(timer));
    };
  }, []);

  const guard = <A extends unknown[], R>(fn: (...args: A) => R) =>
    (...args: A): R | undefined => (canEditRef.current ? fn(...args) : undefined);

  /** A new scene at the end of the chapter; from a content template, its document is stored before the scene opens. */
  const addScene = useCallback(async (chapterId: string, templateId?: string) => {
    if (!canEditRef.current) return null;
    const template = templateId ? findContentTemplate(templateId) : undefined;
    const n = store().projects.scenes.filter((s) => s.chapterId === chapterId).length + 1;
    const created = await dbCreateScene(chapterId, `${t('editor.newScene')} ${n}`);
    let scene = created;
    if (template) {
      const wordCount = countDocWords(template.content);
      await dbSaveScene({ id: created.id, title: created.title, wordCount, updatedAt: '', content: JSON.stringify(template.content) });
      scene = { ...created, wordCount };
    }
    const { projects } = store();
    projects.addScene(scene);
    if (!projects.expandedChapters.has(chapterId)) projects.toggleChapter(chapterId);
    projects.setActiveScene(scene.id);
    store().ui.pushToast({ tone: 'success', title: t('editor.sceneCreated'), description: scene.title });
    return scene;
  }, [t]);

  const addChapter = useCallback(async () => {
    const projectId = store().projects.activeProjectId;
    if (!canEditRef.current || !projectId) return null;
    const n = store().projects.chapters.length + 1;
    const chapter = await dbCreateChapter(projectId, t('editor.chapter', { n }));
    store().projects.addChapter(chapter);
    store().ui.pushToast({ tone: 'success', title: t('editor.chapterCreated'), description: chapter.title });
    return chapter;
  }, [t]);

  /** The new-scene shortcut and the empty state: the active chapter, the first, or a new one. */
  const addSceneSomewhere = useCallback(async () => {
    if (!canEditRef.current) return;
    const { scenes, chapters, activeSceneId } = store().projects;
    const chapterId = scenes.find((s) => s.id === activeSceneId)?.chapterId ?? chapters[0]?.id ?? (await addChapter())?.id;
    if (chapterId) await addScene(chapterId);
  }, [addChapter, addScene]);

  return useMemo(() => ({
    addChapter,
    addScene,
    addSceneSomewhere,
    renameChapter: guard((id: string, title: string) => {
      const clean = title.trim();
      if (!clean) return;
      store().projects.renameChapter(id, clean);
      dbRenameChapter(id, clean).catch(report('rename chapter'));
    }),
    changeNotes: guard((id: string, notes: string) => {
      store().projects.updateChapter(id, { notes });
      const saves = notesSaves.current;
      let save = saves.get(id);
      if (!save) {
        // Stored 600 ms after the last keystroke, and at the latest 600 ms after the first.
        save = new DelayedValue<string>({
          delayMs: NOTES_SAVE_DELAY_MS,
          write: (text) => void dbUpdateChapterNotes(id, text).catch(report('chapter notes')),
        });
        saves.set(id, save);
      }
      save.set(notes);
    }),
    setChapterWordTarget: guard((id: string, target: number | undefined) => {
      store().projects.updateChapter(id, { wordTarget: target });
      dbUpdateChapterWordTarget(id, target).catch(report('chapter target'));
    }),
    deleteChapter: guard(async (id: string) => {
      if (!(await confirm(t('editor.deleteChapterConfirm')))) return;
      await dbDeleteChapter(id);
      store().projects.removeChapter(id);
      store().ui.pushToast({ tone: 'info', title: t('editor.chapterDeleted') });
    }),
    deleteScene: guard((shown: LocalScene) => {
      // The tree may draw a scene from before its latest word count: Undo puts back the store's own.
      const scene = store().projects.scenes.find((s) => s.id === shown.id) ?? shown;
      store().projects.removeScene(scene.id);
      const timers = deleteTimers.current;
      const timer = setTimeout(() => {
        timers.delete(scene.id);
        dbDeleteScene(scene.id).catch(report('delete scene'));
      }, SCENE_DELETE_DELAY_MS);
      timers.set(scene.id, timer);
      store().ui.pushToast({
        tone: 'info',
        title: t('editor.sceneDeleted'),
        action: {
          label: t('common.undo'),
          onClick: () => {
            clearTimeout(timers.get(scene.id));
            timers.delete(scene.id);
            const { scenes, setScenes } = store().projects;
            if (!scenes.some((s) => s.id === scene.id)) setScenes([...scenes, scene]);
          },
        },
      });
    }),
    addAct: guard(async (label: string) => {
      const projectId = store().projects.activeProjectId;
      const clean = label.trim();
      if (!projectId || !clean) return;
      store().projects.addAct(await dbCreateAct(projectId, clean));
    }),
    renameAct: guard((id: string, label: string) => {
      const clean = label.trim();
      if (!clean) return;
      store().projects.updateAct(id, { label: clean });
      dbUpdateAct(id, { label: clean }).catch(report('rename act'));
    }),
    deleteAct: guard(async (id: string) => {
      if (!(await confirm(t('editor.deleteActConfirm')))) return;
      await dbDeleteAct(id);
      store().projects.removeAct(id);
    }),
    setChapterAct: guard((id: string, actId: string | undefined) => {
      store().projects.updateChapter(id, { actId });
      dbSetChapterAct(id, actId).catch(report('chapter act'));
    }),
    setChapterStatus: guard((id: string, status: string) => {
      store().projects.updateChapter(id, { status });
      dbSetChapterStatus(id, status).catch(report('chapter status'));
    }),
    dropChapter: guard((draggedId: string, overId: string) => {
      const next = moveChapter(store().projects.chapters, draggedId, overId);
      if (!next) return;
      store().projects.setChapters(next);
      dbReorderChapters(next.map((c: LocalChapter) => c.id)).catch(report('reorder chapters'));
    }),
    dropScene: guard((draggedId: string, over: { sceneId: string } | { chapterId: string }) => {
      const move = moveScene(store().projects.scenes, draggedId, over);
      if (!move) return;
      store().projects.setScenes(move.scenes);
      void (async () => {
        if (move.chapterChanged) await dbUpdateScene(draggedId, { chapterId: move.targetChapterId });
        await dbReorderScenes(move.targetIds);
      })().catch(report('move scene'));
    }),
    updateScene: guard((id: string, fields: Partial<LocalScene>) => {
      store().projects.updateScene(id, fields);
      dbUpdateScene(id, fields).catch(report('scene details'));
    }),
  }), [addChapter, addScene, addSceneSomewhere, confirm, t]);
}

export type StructureActions = ReturnType<typeof useStructureActions>;
