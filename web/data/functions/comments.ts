// Comments and comment categories. Both are synchronous, never removed (a
// delete sets `deletedAt`), and every change is announced to their own
// listeners, which the comment synchronisation observes.
import logger from '../../platform/logger';
import { makeId } from '../ids';
import { queryCache } from '../queryCache';
import { changed, copy, nowIso, state } from './context';
import { ensureStarted } from './startup';
import type { LocalComment, LocalCommentCategory } from './types';
import { keepWindowState } from '../../platform/windowState';

export type ChangeKind = 'upsert' | 'delete';
export type ChangeListener = (id: string, kind: ChangeKind) => void;

export const builtInCommentCategories = [
  { id: 'plot', color: '#E8A33D', labelKey: 'editor.commentCategory.plot' },
  { id: 'style', color: '#6BAED6', labelKey: 'editor.commentCategory.style' },
  { id: 'factcheck', color: '#E55934', labelKey: 'editor.commentCategory.factcheck' },
  { id: 'dialogue', color: '#8FBF73', labelKey: 'editor.commentCategory.dialogue' },
  { id: 'continuity', color: '#B084CC', labelKey: 'editor.commentCategory.continuity' },
] as const;

export function builtInCategoryColor(id: string): string | undefined {
  return builtInCommentCategories.find((c) => c.id === id)?.color;
}

export class CategoryInUseError extends Error {
  constructor(readonly count: number) {
    super(`category in use by ${count} comments`);
    this.name = 'CategoryInUseError';
  }
}

export class BuiltInCategoryError extends Error {
  constructor() {
    super('built-in categories cannot be deleted');
    this.name = 'BuiltInCategoryError';
  }
}

const commentListeners: ChangeListener[] = [];
const categoryListeners: ChangeListener[] = [];

function announce(listeners: ChangeListener[], id: string, kind: ChangeKind): void {
  for (const listener of [...listeners]) {
    try {
      listener(id, kind);
    } catch (error) {
      logger.warn('comment change listener failed', 'data', { error });
    }
  }
}

function subscribe(listeners: ChangeListener[], listener: ChangeListener): () => void {
  listeners.push(listener);
  return () => {
    const index = listeners.indexOf(listener);
    if (index >= 0) listeners.splice(index, 1);
  };
}

export const onCommentChange = (listener: ChangeListener) => subscribe(commentListeners, listener);
export const onCommentCategoryChange = (listener: ChangeListener) => subscribe(categoryListeners, listener);

const live = <T extends { deletedAt?: string }>(record: T) => !record.deletedAt;

function commentsChanged(): void {
  changed(['comments']);
  queryCache.invalidateByPattern('comments:*');
}

// ---- comments ------------------------------------------------------------------

export function dbGetComments(projectId: string): LocalComment[] {
  ensureStarted();
  return copy(state.comments.filter((c) => c.projectId === projectId && live(c)));
}

export function dbGetCommentsByScene(sceneId: string): LocalComment[] {
  ensureStarted();
  return copy(state.comments.filter((c) => c.sceneId === sceneId && live(c)));
}

export function dbGetCommentById(id: string): LocalComment | undefined {
  ensureStarted();
  const comment = state.comments.find((c) => c.id === id && live(c));
  return comment ? copy(comment) : undefined;
}

export type NewComment = Omit<LocalComment, 'id' | 'threadRootId' | 'createdAt' | 'updatedAt'> & { id?: string };

/** A given id (a pulled comment) is used unless it is already taken here. */
function freshId(prefix: string, given: string | undefined, taken: (id: string) => boolean): string {
  return given && !taken(given) ? given : makeId(prefix);
}

export function dbCreateComment(fields: NewComment): LocalComment {
  ensureStarted();
  const given = copy(fields);
  const id = freshId('cmt', given.id, (candidate) => state.comments.some((c) => c.id === candidate));
  const parent = given.parentId ? state.comments.find((c) => c.id === given.parentId) : undefined;
  const at = nowIso();
  const comment: LocalComment = {
    ...given,
    id,
    threadRootId: parent ? parent.threadRootId || parent.id : id,
    createdAt: at,
    updatedAt: at,
  };
  state.comments.push(comment);
  commentsChanged();
  announce(commentListeners, id, 'upsert');
  return copy(comment);
}

export function dbUpdateComment(id: string, fields: Partial<LocalComment>): void {
  ensureStarted();
  const index = state.comments.findIndex((c) => c.id === id);
  if (index < 0) return;
  state.comments[index] = { ...state.comments[index], ...copy(fields), id, updatedAt: nowIso() };
  commentsChanged();
  announce(commentListeners, id, 'upsert');
}

export function dbSoftDeleteComment(id: string): void {
  ensureStarted();
  const comment = state.comments.find((c) => c.id === id);
  if (!comment) return;
  comment.deletedAt = nowIso();
  commentsChanged();
  announce(commentListeners, id, 'delete');
}

export const dbResolveComment = (id: string, resolved: boolean) => dbUpdateComment(id, { resolved });
export const dbSetDone = (id: string, done: boolean) => dbUpdateComment(id, { done });
export const dbSetAssignee = (id: string, userId: string | undefined) => dbUpdateComment(id, { assigneeUserId: userId });

// ---- categories ----------------------------------------------------------------

/** The first look at a project in this window adds the built-ins it lacks (deleted ones count as present). */
function ensureBuiltIns(projectId: string): void {
  if (state.ensuredCategoryProjects.has(projectId)) return;
  state.ensuredCategoryProjects.add(projectId);
  const present = new Set(
    state.categories.filter((c) => c.projectId === projectId && c.builtInKey).map((c) => c.builtInKey),
  );
  let added = false;
  builtInCommentCategories.forEach((builtIn, order) => {
    if (present.has(builtIn.id)) return;
    const at = nowIso();
    state.categories.push({
      id: makeId('cat'),
      projectId,
      label: builtIn.id,
      color: builtIn.color,
      order,
      builtIn: true,
      builtInKey: builtIn.id,
      createdAt: at,
      updatedAt: at,
    });
    added = true;
  });
  if (added) changed(['comment-categories']);
}

export function dbGetCategories(projectId: string): LocalCommentCategory[] {
  ensureStarted();
  ensureBuiltIns(projectId);
  return copy(
    state.categories
      .filter((c) => c.projectId === projectId && live(c))
      .sort((a, b) => (a.order ?? 0) - (b.order ?? 0)),
  );
}

export function dbGetCategoryById(id: string): LocalCommentCategory | undefined {
  ensureStarted();
  const category = state.categories.find((c) => c.id === id && live(c));
  return category ? copy(category) : undefined;
}

export type NewCategory = Omit<LocalCommentCategory, 'id' | 'createdAt' | 'updatedAt'> & { id?: string };

export function dbCreateCategory(fields: NewCategory): LocalCommentCategory {
  ensureStarted();
  const given = copy(fields);
  const id = freshId('cat', given.id, (candidate) => state.categories.some((c) => c.id === candidate));
  const at = nowIso();
  const category: LocalCommentCategory = { ...given, id, createdAt: at, updatedAt: at };
  state.categories.push(category);
  changed(['comment-categories']);
  if (!category.builtIn) announce(categoryListeners, id, 'upsert');
  return copy(category);
}

export function dbUpdateCategory(id: string, fields: Partial<LocalCommentCategory>): void {
  ensureStarted();
  const index = state.categories.findIndex((c) => c.id === id);
  if (index < 0) return;
  const current = state.categories[index];
  state.categories[index] = { ...current, ...copy(fields), id, projectId: current.projectId, updatedAt: nowIso() };
  changed(['comment-categories']);
  if (!current.builtIn) announce(categoryListeners, id, 'upsert');
}

export function dbCountCommentsByCategory(id: string): number {
  ensureStarted();
  const category = state.categories.find((c) => c.id === id);
  if (!category) return 0;
  return state.comments.filter(
    (c) => live(c) && c.category !== undefined && (c.category === id || (category.builtInKey !== undefined && c.category === category.builtInKey)),
  ).length;
}

export function dbSoftDeleteCategory(id: string): void {
  ensureStarted();
  const category = state.categories.find((c) => c.id === id);
  if (!category || category.deletedAt) return;
  if (category.builtIn) throw new BuiltInCategoryError();
  const count = dbCountCommentsByCategory(id);
  if (count > 0) throw new CategoryInUseError(count);
  const at = nowIso();
  category.deletedAt = at;
  category.updatedAt = at;
  changed(['comment-categories']);
  announce(categoryListeners, id, 'delete');
}

keepWindowState('comment listeners', () => {
  commentListeners.length = 0;
  categoryListeners.length = 0;
});
