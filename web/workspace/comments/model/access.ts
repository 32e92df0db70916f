// What the writer may do to a comment, and which comments they see. Without
// an access grant (a local project) everything is allowed.
import type { AccessCaps } from '../../../account/types';
import type { LocalComment } from '../../../data/functions';

export interface CommentRights {
  /** Reply, resolve, mark done, categorise, assign, accept or reject AI notes. */
  canChange: boolean;
  canEditBody: boolean;
  canDelete: boolean;
}

export function commentRights(caps: AccessCaps, userId: string, comment: Pick<LocalComment, 'authorUserId' | 'type'>): CommentRights {
  const own = comment.authorUserId === userId;
  return {
    canChange: caps.canComment,
    canEditBody: caps.canComment && own && comment.type !== 'ai',
    // AI notes belong to nobody: whoever may comment may dismiss them.
    canDelete: caps.canComment && (own || caps.managesAccess || comment.type === 'ai'),
  };
}

/**
 * The comments the writer is shown: all of them, or, without the right to
 * see everyone's, the threads they started (with the replies in them).
 */
export function visibleComments<T extends Pick<LocalComment, 'id' | 'authorUserId' | 'parentId' | 'threadRootId'>>(comments: readonly T[], caps: AccessCaps, userId: string): T[] {
  if (caps.seesAllComments) return [...comments];
  const ownThreads = new Set(comments.filter((c) => !c.parentId && c.authorUserId === userId).map((c) => c.id));
  return comments.filter((c) => (c.parentId ? ownThreads.has(c.threadRootId || c.parentId) : ownThreads.has(c.id)));
}
