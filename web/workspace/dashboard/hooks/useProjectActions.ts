// What the library's buttons do: create (from a template or blank), the
// sample, edit, delete and open. Each action either completes or leaves the
// data and the store as they were, and says which in a toast.
import { useCallback } from 'react';
import type { LocalProject } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import logger from '@/platform/logger';
import { useAppStore } from '@/shell/store';
import { createProjectWithStructure, type CreatedProject, type StructureWriter } from '../actions/createWithStructure';
import { newProjectRecord, projectPatch } from '../actions/newProject';
import { sampleProjectRecord, sampleStructure } from '../actions/sampleProject';
import { dbCreateChapter, dbCreateProject, dbCreateScene, dbDeleteProject, dbUpdateProject } from '../data';
import { haptic } from '../model/haptics';
import type { NovelForm } from '../model/novelForm';
import { makeUuid } from '@/data/ids';
import { plannedStructure, type PlannedChapter } from '../model/templates';
import { dashboardNotice } from '../texts';

const writer: StructureWriter = {
  createProject: dbCreateProject,
  createChapter: dbCreateChapter,
  createScene: dbCreateScene,
  deleteProject: dbDeleteProject,
};

const CONTEXT = 'Dashboard';

export function useProjectActions() {
  const { t, locale } = useI18n();

  const toast = useAppStore.getState().ui.pushToast;

  /** Puts a finished project into the store and opens it in the editor. */
  const showCreated = useCallback((created: CreatedProject, firstSceneActive: boolean) => {
    const { projects, ui } = useAppStore.getState();
    projects.addProject(created.project);
    projects.setActiveProject(created.project.id);
    // The store's structure lists hold the previous project's; start them
    // empty so the new chapters are added (and expanded) on their own.
    projects.setChapters([]);
    projects.setScenes([]);
    for (const chapter of created.chapters) projects.addChapter(chapter);
    for (const scene of created.scenes) projects.addScene(scene);
    projects.setActiveScene(firstSceneActive ? (created.firstScene?.id ?? null) : null);
    ui.setPage('editor');
  }, []);

  const build = useCallback(async (record: LocalProject, plan: PlannedChapter[]): Promise<CreatedProject | null> => {
    try {
      return await createProjectWithStructure(writer, record, plan);
    } catch (error) {
      logger.error('project create failed', CONTEXT, { error: String(error), rolledBack: (error as { rolledBack?: boolean }).rolledBack });
      toast({ tone: 'error', title: dashboardNotice(locale, 'createFailed'), description: dashboardNotice(locale, 'createFailedDesc') });
      return null;
    }
  }, [locale, toast]);

  /** Resolves true when the form may close. */
  const create = useCallback(async (form: NovelForm): Promise<boolean> => {
    if (form.title.trim() === '') {
      toast({ tone: 'error', title: t('dashboard.enterTitle') });
      return false;
    }
    const record = newProjectRecord(form, makeUuid(), t);
    const plan = plannedStructure(form.template, { chapterTitle: t('dashboard.defaultChapter'), sceneTitle: t('dashboard.defaultScene') });
    const created = await build(record, plan);
    if (!created) return false;
    toast({ tone: 'success', title: t('dashboard.projectCreated'), description: created.project.title });
    showCreated(created, true);
    return true;
  }, [build, showCreated, t, toast]);

  const createSample = useCallback(async (): Promise<void> => {
    const created = await build(sampleProjectRecord(makeUuid(), t), sampleStructure(t));
    if (!created) return;
    toast({ tone: 'success', title: t('dashboard.sampleCreated') });
    showCreated(created, false);
  }, [build, showCreated, t, toast]);

  const edit = useCallback(async (projectId: string, form: NovelForm): Promise<boolean> => {
    if (form.title.trim() === '') {
      toast({ tone: 'error', title: t('dashboard.enterTitle') });
      return false;
    }
    const patch = projectPatch(form, t);
    try {
      await dbUpdateProject(projectId, patch);
    } catch (error) {
      logger.error('project update failed', CONTEXT, { error: String(error) });
      toast({ tone: 'error', title: t('common.error') });
      return false;
    }
    useAppStore.getState().projects.updateProject(projectId, patch);
    toast({ tone: 'success', title: t('dashboard.projectUpdated') });
    return true;
  }, [t, toast]);

  const remove = useCallback(async (projectId: string): Promise<void> => {
    try {
      await dbDeleteProject(projectId);
      useAppStore.getState().projects.removeProject(projectId);
      toast({ tone: 'success', title: t('dashboard.projectDeleted') });
    } catch (error) {
      logger.error('project delete failed', CONTEXT, { error: String(error) });
      toast({ tone: 'error', title: dashboardNotice(locale, 'deleteFailed') });
    }
  }, [locale, t, toast]);

  const open = useCallback((projectId: string, page: 'editor' | 'planning' = 'editor') => {
    if (page === 'editor') haptic('light');
    const { projects, ui } = useAppStore.getState();
    projects.setActiveProject(projectId);
    ui.setPage(page);
  }, []);

  return { create, createSample, edit, remove, open };
}
