import type { LocalProject } from '@/data/functions/types';
import { freshProjectRecord, type FreshProject } from '../model/freshProject';
import { storedGenre } from '../model/genres';
import type { NovelForm } from '../model/novelForm';

type Translate = (key: string) => string;

/** What the form sets on a novel, new or edited; figures and dates are not the form's to change. */
function formFields(form: NovelForm, t: Translate): Omit<FreshProject, 'id'> {
  return {
    title: form.title.trim(),
    genre: storedGenre(form.genre, form.customGenre, t),
    emoji: form.emoji,
    cover: form.cover,
    coverPosition: form.coverPosition,
    goal: form.targetWords,
  };
}

/** The record a create writes. */
export function newProjectRecord(form: NovelForm, id: string, t: Translate, now: Date = new Date()): LocalProject {
  return freshProjectRecord({ id, ...formFields(form, t) }, now);
}

/** The patch an edit writes. */
export function projectPatch(form: NovelForm, t: Translate): Partial<LocalProject> {
  return formFields(form, t);
}
