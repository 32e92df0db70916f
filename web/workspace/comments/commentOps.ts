// The comment operations on an editor and the data functions: anchoring,
// re-anchoring on load, replies, re-attach and the AI review's notes. Marks
// are added outside the undo history; an accepted suggestion is one
// ordinary, undoable change (the CRDT undo manager's too).
import type { Editor } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import {
  builtInCategoryColor,
  dbCreateComment,
  dbGetCommentById,
  dbGetCommentsByScene,
  dbSoftDeleteComment,
  dbUpdateComment,
  type LocalComment,
} from '../../data/functions';
import logger from '../../platform/logger';
import { computeCommentAnchor, matchCommentAnchor, textMap } from './model/anchor';
import type { ReviewItem } from './model/review';

export interface CommentAuthor {
  id: string;
  role: string;
  name: string;
}

export interface NewEditorComment {
  editor: Editor | null;
  sceneId: string;
  projectId: string;
  body: string;
  type: LocalComment['type'];
  author: CommentAuthor;
  category?: string;
  color?: string;
}

const live = (editor: Editor | null | undefined): editor is Editor => !!editor && !editor.isDestroyed;

const authorFields = (author: CommentAuthor) => ({ authorUserId: author.id, authorRole: author.role, authorName: author.name });

/** What a new comment or margin note takes from the writer's input: where, what, and who wrote it. */
function newCommentFields(input: Omit<NewEditorComment, 'editor'>) {
  return {
    projectId: input.projectId,
    sceneId: input.sceneId,
    type: input.type,
    body: input.body,
    ...(input.category ? { category: input.category } : {}),
    ...(input.color ? { color: input.color } : {}),
    ...authorFields(input.author),
  };
}

function addMark(editor: Editor, from: number, to: number, attrs: { id: string; category: string | null; color: string | null }): boolean {
  const type = editor.schema.marks.comment;
  if (!type) {
    console.warn('CommentMark not found in schema');
    return false;
  }
  editor.view.dispatch(editor.state.tr.addMark(from, to, type.create(attrs)).setMeta('addToHistory', false));
  return true;
}

/** Every run of text carrying the comment mark with this id. */
export function collectCommentMarkRanges(doc: PmNode): Map<string, { from: number; to: number }> {
  const ranges = new Map<string, { from: number; to: number }>();
  doc.descendants((node, pos) => {
    if (!node.isText) return;
    for (const mark of node.marks) {
      if (mark.type.name !== 'comment' || !mark.attrs.id) continue;
      const id = String(mark.attrs.id);
      const known = ranges.get(id);
      if (!known) ranges.set(id, { from: pos, to: pos + node.nodeSize });
      else if (known.to === pos) known.to = pos + node.nodeSize;
    }
  });
  return ranges;
}

/** The first contiguous run carrying the mark. */
export function findCommentMarkRange(editor: Editor | null, markId: string): { from: number; to: number } | null {
  if (!live(editor) || !markId) return null;
  return collectCommentMarkRanges(editor.state.doc).get(markId) ?? null;
}

export function addComment(input: NewEditorComment): LocalComment | null {
  const { editor } = input;
  if (!live(editor)) return null;
  const { from, to, empty } = editor.state.selection;
  if (empty) return null;
  const anchor = computeCommentAnchor(editor.state.doc, from, to);
  const created = dbCreateComment({
    ...newCommentFields(input),
    anchor: { ...anchor, markId: '' },
    ...(input.type === 'ai' ? { aiStatus: 'pending' as const } : {}),
  });
  const stored = { ...created.anchor, markId: created.id };
  dbUpdateComment(created.id, { anchor: stored });
  addMark(editor, from, to, { id: created.id, category: input.category ?? null, color: input.color ?? null });
  return { ...created, anchor: stored };
}

export function addMarginNote(input: Omit<NewEditorComment, 'editor'>): LocalComment {
  return dbCreateComment({
    ...newCommentFields(input),
    kind: 'margin',
    anchor: { markId: '', quote: '', prefix: '', suffix: '' },
  });
}

export function addReply(parentId: string, body: string, author: CommentAuthor, mentions: string[] = []): LocalComment | null {
  const parent = dbGetCommentById(parentId);
  const text = body.trim();
  if (!parent || !text) return null;
  return dbCreateComment({
    projectId: parent.projectId,
    sceneId: parent.sceneId,
    type: parent.type,
    anchor: parent.anchor,
    parentId: parent.id,
    body: text,
    ...authorFields(author),
    ...(mentions.length ? { mentions } : {}),
  });
}

/** Marks the scene's comments found again (their mark, else their quote) and flags the rest orphaned. */
export function rematchOnLoad(editor: Editor | null, sceneId: string): { rematched: string[]; orphaned: string[] } {
  const result = { rematched: [] as string[], orphaned: [] as string[] };
  if (!live(editor)) return result;
  const roots = dbGetCommentsByScene(sceneId).filter((c) => !c.parentId && c.kind !== 'margin');
  if (!roots.length) return result;
  const present = collectCommentMarkRanges(editor.state.doc);
  // One text table for every comment of this look, not one per comment.
  const map = textMap(editor.state.doc);
  for (const comment of roots) {
    const markId = comment.anchor.markId || comment.id;
    const found = present.has(markId) ? true : matchCommentAnchor(editor.state.doc, comment.anchor, map);
    if (found && found !== true) addMark(editor, found.from, found.to, { id: markId, category: comment.category ?? null, color: comment.color ?? null });
    if (found) {
      result.rematched.push(comment.id);
      if (comment.anchor.orphaned) dbUpdateComment(comment.id, { anchor: { ...comment.anchor, orphaned: false } });
    } else {
      result.orphaned.push(comment.id);
      if (!comment.anchor.orphaned) dbUpdateComment(comment.id, { anchor: { ...comment.anchor, orphaned: true } });
    }
  }
  return result;
}

export function reattachComment(id: string, editor: Editor | null, from: number, to: number): boolean {
  const comment = dbGetCommentById(id);
  if (!comment || !live(editor) || from >= to) return false;
  const anchor = { ...computeCommentAnchor(editor.state.doc, from, to), markId: comment.id, orphaned: false };
  dbUpdateComment(id, { anchor });
  addMark(editor, from, to, { id: comment.id, category: comment.category ?? null, color: comment.color ?? null });
  return true;
}

export function acceptAiBatch(editor: Editor | null, sceneId: string, projectId: string, items: readonly ReviewItem[]): LocalComment[] {
  if (!live(editor)) return [];
  const created: LocalComment[] = [];
  for (const item of items) {
    // Empty context: a quote found twice ties and stays unplaced.
    const range = matchCommentAnchor(editor.state.doc, { quote: item.quote, prefix: '', suffix: '' });
    const comment = dbCreateComment({
      projectId,
      sceneId,
      type: 'ai',
      body: item.body,
      category: item.category,
      authorUserId: 'ai',
      authorRole: 'ai',
      authorName: 'AI',
      anchor: { markId: '', quote: item.quote, prefix: '', suffix: '', orphaned: !range },
      aiStatus: 'pending',
      ...(item.suggestedReplace ? { suggestedReplace: item.suggestedReplace } : {}),
    });
    const anchor = { ...comment.anchor, markId: comment.id };
    dbUpdateComment(comment.id, { anchor });
    if (range) addMark(editor, range.from, range.to, { id: comment.id, category: item.category, color: null });
    created.push({ ...comment, anchor });
  }
  return created;
}

/**
 * Puts the suggestion in place of the marked text as one change the writer
 * can undo; the comment stays on the new text.
 */
export function applySuggestedReplace(editor: Editor | null, id: string): boolean {
  const comment = dbGetCommentById(id);
  const suggestion = comment?.suggestedReplace;
  if (!comment || !suggestion || !live(editor) || !editor.isEditable) return false;
  const markId = comment.anchor.markId || comment.id;
  const range = findCommentMarkRange(editor, markId);
  if (!range) return false;
  const mark = { type: 'comment', attrs: { id: markId, category: comment.category ?? null, color: comment.color ?? null } };
  const ok = editor.chain().insertContentAt(range, { type: 'text', text: suggestion, marks: [mark] }).run();
  if (!ok) return false;
  const after = findCommentMarkRange(editor, markId);
  if (after) dbUpdateComment(id, { anchor: { ...computeCommentAnchor(editor.state.doc, after.from, after.to), markId } });
  return true;
}

export function acceptAiComment(id: string): void {
  dbUpdateComment(id, { aiStatus: 'accepted' });
}

export function rejectAiComment(id: string): void {
  dbSoftDeleteComment(id);
}

export function rejectAllAiInScene(sceneId: string): number {
  const pending = dbGetCommentsByScene(sceneId).filter((c) => c.type === 'ai' && c.aiStatus === 'pending');
  for (const comment of pending) dbSoftDeleteComment(comment.id);
  return pending.length;
}

export function resolveCategoryColor(category: string | undefined, categories: readonly { id: string; builtInKey?: string; color: string }[]): string | undefined {
  if (!category) return undefined;
  const own = categories.find((c) => c.id === category || c.builtInKey === category);
  return own?.color ?? builtInCategoryColor(category);
}

/** A pasted copy of commented text gets a comment of its own, so no two marks share an id. */
export function copyCommentForPaste(oldId: string, sceneId: string | null): string | null {
  const original = dbGetCommentById(oldId);
  if (!original || original.parentId || !sceneId) return null;
  const { id: _id, threadRootId: _root, createdAt: _c, updatedAt: _u, deletedAt: _d, ...fields } = original;
  const copy = dbCreateComment({ ...fields, sceneId, anchor: { ...original.anchor, markId: '', prefix: '', suffix: '', orphaned: false } });
  dbUpdateComment(copy.id, { anchor: { ...copy.anchor, markId: copy.id } });
  logger.debug(`[comments] pasted comment ${oldId} copied as ${copy.id}`, 'comments');
  return copy.id;
}
