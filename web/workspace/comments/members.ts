// Who can be mentioned in a reply and who a comment can be assigned to: the
// project's members as the account services give them. A project nobody else
// shares (and every project while no account is signed in) has the writer alone.
import { useMemo } from 'react';
import { resolveCloudProjectId, useProjectMembers, type ProjectMember, type ProjectMembers } from '../../account';
import { useAppStore } from '../../shell/store';
import { LOCAL_USER_ID } from './useCommentContext';

export const ASSIGNABLE_ROLES: ReadonlySet<string> = new Set(['owner', 'coauthor', 'editor']);

/** The members a comment may be assigned to; the writer alone when the project has no others. */
export function assignableMembers(members: readonly ProjectMember[], writer: ProjectMember): ProjectMember[] {
  if (members.length === 0) return [writer];
  return members.filter((m) => ASSIGNABLE_ROLES.has(m.role));
}

export function writerAsMember(user: { id: string; email: string } | null, youLabel: string): ProjectMember {
  const email = user?.email ?? '';
  const handle = email.includes('@') ? email.slice(0, email.indexOf('@')) : email || youLabel;
  return { userId: user?.id ?? LOCAL_USER_ID, email, handle, role: 'owner', isYou: true };
}

export interface CommentPeople {
  members: ProjectMembers;
  assignable: ProjectMember[];
}

export function useAssignableMembers(cloudProjectId: string | null, youLabel: string): CommentPeople {
  const members = useProjectMembers(cloudProjectId);
  const user = useAppStore((s) => s.auth.user);
  return useMemo(() => ({ members, assignable: assignableMembers(members.members, writerAsMember(user, youLabel)) }), [members, user, youLabel]);
}

/** The people of the active project's comments. */
export function useCommentPeople(projectId: string | null, youLabel: string): CommentPeople {
  const syncedCloudId = useAppStore((s) => (projectId ? s.sync.projectSyncStates[projectId]?.cloudProjectId : undefined));
  const cloudProjectId = useMemo(() => (projectId ? syncedCloudId || resolveCloudProjectId(projectId) : null), [projectId, syncedCloudId]);
  return useAssignableMembers(cloudProjectId, youLabel);
}
