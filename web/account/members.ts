// The members of a shared project, as the account services read them from
// the product server. Signed out, or for a project that lives only on this
// computer, there are none; the account subsystem fills the list when built.
import type { ProjectMember } from './types';

export const MEMBER_SEARCH_LIMIT = 6;

export interface ProjectMembers {
  members: ProjectMember[];
  loading: boolean;
  /** The members other than the writer whose handle or e-mail starts with the query. */
  search(query: string, limit?: number): ProjectMember[];
  byId: Map<string, ProjectMember>;
}

export function searchMembers(members: readonly ProjectMember[], query: string, limit = MEMBER_SEARCH_LIMIT): ProjectMember[] {
  const wanted = query.trim().toLowerCase();
  return members
    .filter((m) => !m.isYou && (m.handle.toLowerCase().startsWith(wanted) || m.email.toLowerCase().startsWith(wanted)))
    .slice(0, limit);
}

export function membersOf(members: ProjectMember[]): ProjectMembers {
  return {
    members,
    loading: false,
    search: (query, limit) => searchMembers(members, query, limit),
    byId: new Map(members.map((m) => [m.userId, m])),
  };
}

const NO_MEMBERS = membersOf([]);

/** Signed out, without a cloud project id or after a failure the list is empty. */
export function useProjectMembers(_cloudProjectId: string | null): ProjectMembers {
  return NO_MEMBERS;
}
