// Who is commenting and what they may do, read from the store.
import { useMemo } from 'react';
import { accessCaps, useAppStore } from '../../shell/store';
import type { CommentAuthor } from './commentOps';

export const LOCAL_USER_ID = 'local-user';

export function useCurrentCommenter(fallbackName = 'Local User'): CommentAuthor {
  const user = useAppStore((s) => s.auth.user);
  return useMemo(() => ({ id: user?.id ?? LOCAL_USER_ID, name: user?.displayName || fallbackName, role: 'author' }), [user, fallbackName]);
}

export function useCommentCaps() {
  const grant = useAppStore((s) => s.collab.myAccess);
  return useMemo(() => accessCaps(grant), [grant]);
}
