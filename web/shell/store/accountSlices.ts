// The `auth`, `sync` and `collab` slices, filled by the account subsystem.
import type { ProjectSyncState } from '../../account/types';
import { KEYS, readShowEditingWarnings, writeKey } from './persisted';
import type { AuthSlice, CollabSlice, GetState, SetState, SyncSlice } from './types';

export function createAuthSlice(set: SetState): AuthSlice {
  const patch = (fields: Partial<AuthSlice>) => set((s) => ({ auth: { ...s.auth, ...fields } }));
  return {
    status: 'unauthenticated',
    user: null,
    devicePublicId: null,
    authError: null,
    setAuthStatus: (status) => patch({ status }),
    setAuthUser: (user) => patch({ user }),
    setDevicePublicId: (devicePublicId) => patch({ devicePublicId }),
    setAuthError: (authError) => patch({ authError }),
    clearAuth: () => patch({ status: 'unauthenticated', user: null, devicePublicId: null, authError: null }),
  };
}

export function createSyncSlice(set: SetState, get: GetState): SyncSlice {
  const slice = () => get().sync;
  const patch = (fields: Partial<SyncSlice>) => set((s) => ({ sync: { ...s.sync, ...fields } }));
  /** Changes a project's state; a project without one is left alone. */
  const update = (projectId: string, change: (state: ProjectSyncState) => Partial<ProjectSyncState>) => {
    const current = slice().projectSyncStates[projectId];
    if (!current) return;
    patch({ projectSyncStates: { ...slice().projectSyncStates, [projectId]: { ...current, ...change(current) } } });
  };

  return {
    projectSyncStates: {},
    pendingBatches: [],
    enableSync(projectId, cloudProjectId) {
      const fresh: ProjectSyncState = {
        projectId,
        cloudProjectId,
        enabled: true,
        status: 'idle',
        serverVersion: 0,
        localCursor: 0,
        pendingBatchIds: [],
        conflict: null,
        lastSyncAt: null,
        errorMessage: null,
        createdAt: new Date().toISOString(),
      };
      patch({ projectSyncStates: { ...slice().projectSyncStates, [projectId]: fresh } });
    },
    disableSync: (projectId) => update(projectId, () => ({ enabled: false, status: 'disabled' })),
    setSyncStatus: (projectId, status) => update(projectId, () => ({ status })),
    setSyncVersion: (projectId, serverVersion, localCursor) => update(projectId, () => ({ serverVersion, localCursor })),
    setSyncConflict: (projectId, conflict) =>
      update(projectId, () => (conflict !== null && conflict !== undefined ? { conflict, status: 'conflict' } : { conflict })),
    setSyncError: (projectId, message) =>
      update(projectId, () => (message ? { errorMessage: message, status: 'error' } : { errorMessage: message })),
    setSyncLastSyncAt: (projectId, at) => update(projectId, () => ({ lastSyncAt: at, status: 'idle' })),
    setCloudNewer: (projectId, flag) => update(projectId, () => ({ cloudNewer: flag })),
    enqueueBatch(batch) {
      patch({ pendingBatches: [...slice().pendingBatches, batch] });
      update(batch.projectId, (s) => ({ pendingBatchIds: [...s.pendingBatchIds, batch.id] }));
    },
    dequeueBatch(batchId) {
      const batch = slice().pendingBatches.find((b) => b.id === batchId);
      if (!batch) return;
      patch({ pendingBatches: slice().pendingBatches.filter((b) => b.id !== batchId) });
      update(batch.projectId, (s) => ({ pendingBatchIds: s.pendingBatchIds.filter((id) => id !== batchId) }));
    },
  };
}

export function createCollabSlice(set: SetState): CollabSlice {
  const patch = (fields: Partial<CollabSlice>) => set((s) => ({ collab: { ...s.collab, ...fields } }));
  return {
    activeUsers: [],
    isSoloProject: false,
    currentParagraphId: null,
    showEditingWarnings: readShowEditingWarnings(),
    myAccess: null,
    setActiveUsers: (activeUsers) => patch({ activeUsers }),
    setIsSoloProject: (isSoloProject) => patch({ isSoloProject }),
    setCurrentParagraphId: (currentParagraphId) => patch({ currentParagraphId }),
    setMyAccess: (myAccess) => patch({ myAccess }),
    setShowEditingWarnings(flag) {
      writeKey(KEYS.editingWarnings, flag ? 'true' : 'false');
      patch({ showEditingWarnings: flag });
    },
  };
}
