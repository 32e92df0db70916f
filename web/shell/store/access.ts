// What the signed-in writer's access grant allows. No grant (a local project,
// or nobody signed in) allows everything.
import type { AccessCaps, AccessGrant, ActiveUser, ShareSection } from '../../account/types';

const SECTION_OF_PAGE: Record<string, ShareSection> = { codex: 'codex', planning: 'planning', canvas: 'canvas' };

export function accessCaps(grant: AccessGrant | null | undefined): AccessCaps {
  if (!grant) return { canEditText: true, canComment: true, seesAllComments: true, managesAccess: true };
  return grant.caps;
}

export function canSeePage(grant: AccessGrant | null | undefined, page: string): boolean {
  const section = SECTION_OF_PAGE[page];
  if (!grant || !section) return true;
  return grant.scopeSections.includes(section);
}

/** The name the sync subsystem uses. */
export const isPageInScope = canSeePage;

export function isParagraphOccupied(activeUsers: readonly ActiveUser[], paragraphId: string | null | undefined): boolean {
  if (!paragraphId) return false;
  return activeUsers.some((user) => user.paragraphId === paragraphId);
}
