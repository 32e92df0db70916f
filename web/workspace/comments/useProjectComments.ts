// The comments and categories of a project, read again after every change
// (`comments:changed`, a change of the data functions' own records, or
// another window's write of them taken over by this one).
import { useCallback, useEffect, useState } from 'react';
import { appEvents } from '../../data/events';
import { dbGetCategories, dbGetComments, onCommentChange, type LocalComment, type LocalCommentCategory } from '../../data/functions';
import { visibleComments } from './model/access';
import { useCommentCaps } from './useCommentContext';

const COMMENT_DOMAINS = new Set(['comments', 'comment-categories']);

export function useProjectComments(projectId: string | null, userId: string) {
  const caps = useCommentCaps();
  const [comments, setComments] = useState<LocalComment[]>([]);
  const [categories, setCategories] = useState<LocalCommentCategory[]>([]);
  const reload = useCallback(() => {
    if (!projectId) {
      setComments([]);
      setCategories([]);
      return;
    }
    setComments(visibleComments(dbGetComments(projectId), caps, userId));
    setCategories(dbGetCategories(projectId));
  }, [projectId, caps, userId]);

  useEffect(() => {
    reload();
    const onChanged = () => reload();
    const onAdopted = ({ domainId }: { domainId: string }) => COMMENT_DOMAINS.has(domainId) && reload();
    appEvents.on('comments:changed', onChanged);
    appEvents.on('persistence:domain-adopted', onAdopted);
    const stop = onCommentChange(onChanged);
    return () => {
      appEvents.off('comments:changed', onChanged);
      appEvents.off('persistence:domain-adopted', onAdopted);
      stop();
    };
  }, [reload]);

  return { comments, categories, caps, reload };
}
