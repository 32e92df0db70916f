// The account, sync and collaboration records that the rest of the front end
// reads. The services that fill them are the account subsystem's.

export interface AuthUser {
  id: string;
  email: string;
  displayName: string;
  createdAt: string;
}

export type AuthStatus = 'unauthenticated' | 'loading' | 'authenticated' | 'error';

export interface AccessCaps {
  canEditText: boolean;
  canComment: boolean;
  seesAllComments: boolean;
  managesAccess: boolean;
}

export type ShareSection = 'codex' | 'planning' | 'canvas';

export interface AccessGrant {
  role: string;
  caps: AccessCaps;
  scopeSections: ShareSection[];
  pinnedSnapshot?: unknown;
}

export type SyncStatus = 'idle' | 'pushing' | 'pulling' | 'conflict' | 'error' | 'disabled';

export interface ProjectSyncState {
  projectId: string;
  cloudProjectId: string;
  enabled: boolean;
  status: SyncStatus;
  serverVersion: number;
  localCursor: number;
  pendingBatchIds: string[];
  conflict: unknown | null;
  lastSyncAt: string | null;
  errorMessage: string | null;
  createdAt: string;
  cloudNewer?: boolean;
}

export interface MutationBatch {
  id: string;
  projectId: string;
  [field: string]: unknown;
}

export interface ActiveUser {
  userId: string;
  email: string;
  paragraphId: string | null;
  savedAt: string;
}

export interface InboxNotification {
  id: string;
  kind: string;
  projectId: string | null;
  sceneId: string | null;
  commentId: string | null;
  actorEmail: string | null;
  preview: string;
  read: boolean;
  createdAt: string;
}

export interface ProjectMember {
  userId: string;
  email: string;
  handle: string;
  role: string;
  isYou: boolean;
}

export interface SharedProjectEntry {
  cloudProjectId: string;
  name: string;
  ownerEmail: string;
  role: string;
}

export interface CloudBackupCache {
  cloudProjectId: string | null;
  [field: string]: unknown;
}

/** A member's share of a cloud project's live edits, as the server counts it. */
export interface CollabMemberStats {
  userId: string;
  email: string;
  updateBytes: number;
}

export interface CollabStats {
  members: CollabMemberStats[];
}
