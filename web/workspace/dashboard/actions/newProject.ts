import type { LocalProject } from '@/data/functions/types';
import { storedGenre } from '../model/genres';
import type { NovelForm } from '../model/novelForm';

type Translate = (key: string) => string;

/** The record a create writes, fields in their stored order. */
export function newProjectRecord(form: NovelForm, id: string, t: Translate, now: Date = new Date()): LocalProject {
  return {
    id,
    title: form.title.trim(),
    genre: storedGenre(form.genre, form.customGenre, t),
    emoji: form.emoji,
    cover: form.cover,
    coverPosition: form.coverPosition,
    words: 0,
    chapters: 0,
    progress: 0,
    updatedAt: now.toISOString(),
    goal: form.targetWords,
  };
}

/** The patch an edit writes; figures and dates are not the form's to change. */
export function projectPatch(form: NovelForm, t: Translate): Partial<LocalProject> {
  return {
    title: form.title.trim(),
    genre: storedGenre(form.genre, form.customGenre, t),
    emoji: form.emoji,
    cover: form.cover,
    coverPosition: form.coverPosition,
    goal: form.targetWords,
  };
}
