// The signed-out layer of the account services: what the shell, the data
// layer and the workspace call, with the answers they get while no account
// code is present. The account subsystem replaces the bodies, not the names.
import { useAppStore } from '../shell/store';
import type { CloudBackupCache, CollabStats } from './types';

export const COMMENT_AUTHOR_SIGNED_OUT = 'local-user';
const CLOUD_BACKUP_PREFIX = 'qs_sync_v2_';

/** Resolves false (nobody signed in); never rejects. */
export async function restoreSession(): Promise<boolean> {
  useAppStore.getState().auth.setAuthStatus('unauthenticated');
  return false;
}

export function isOAuthReturn(): boolean {
  return false;
}

export async function loadSyncPassphrase(): Promise<string | null> {
  return null;
}

let deviceId: string | null = null;

export function getDeviceId(): string {
  deviceId ??= globalThis.crypto?.randomUUID?.() ?? `device-${Date.now().toString(36)}`;
  return deviceId;
}

function readCloudBackupCache(projectId: string): CloudBackupCache | null {
  try {
    const raw = localStorage.getItem(CLOUD_BACKUP_PREFIX + projectId);
    const value: unknown = raw ? JSON.parse(raw) : null;
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as CloudBackupCache) : null;
  } catch {
    return null;
  }
}

export function getCloudProjectId(projectId: string): string | null {
  return readCloudBackupCache(projectId)?.cloudProjectId ?? null;
}

export function resolveCloudProjectId(projectId: string): string | null {
  const state = useAppStore.getState().sync.projectSyncStates[projectId];
  return state?.cloudProjectId || getCloudProjectId(projectId);
}

/**
 * Each member's share of a cloud project's edits, from the product's server.
 * Signed out there is no session to ask it with: the answer is a failure,
 * never an empty list that would read as "nobody edited".
 */
export async function fetchCollabStats(_cloudProjectId: string): Promise<CollabStats> {
  throw new Error('not signed in');
}

export function startInboxPolling(): void {}
export function stopInboxPolling(): void {}
export function startCommentSyncObserver(): void {}
export function stopCommentSyncObserver(): void {}
export function startCategorySyncObserver(): void {}
export function stopCategorySyncObserver(): void {}
export function startOnlineFlush(_deviceId: string): void {}
export function stopOnlineFlush(): void {}

/** Signed out there is nothing to synchronise. */
export async function syncNowCore(_projectId?: string): Promise<void> {}
