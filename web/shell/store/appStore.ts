// The window's single state store. Every action replaces only the slice it
// changes, so a selector of one field re-renders only when that field does.
import { create } from 'zustand';
import type { DashboardStats } from '../../data/functions/types';
import { createAuthSlice, createCollabSlice, createSyncSlice } from './accountSlices';
import { createAiSlice } from './aiSlice';
import { KEYS, readNotifications, writeKey } from './persisted';
import { createProjectsSlice } from './projectsSlice';
import type { AppState } from './types';
import { createUiSlice } from './uiSlice';

/** Shown until the dashboard has real figures: nothing, rather than invented ones. */
export function emptyStats(): DashboardStats {
  return { totalWords: 0, sessions: 0, codexEntries: 0, aiRequests: 0, deltas: { words: 'no data', sessions: 'no data', codex: 'no entries', ai: '—' } };
}

export function createAppStore() {
  return create<AppState>()((set, get) => ({
    ui: createUiSlice(set, get),
    projects: createProjectsSlice(set, get),
    ai: createAiSlice(set, get),
    auth: createAuthSlice(set),
    sync: createSyncSlice(set, get),
    collab: createCollabSlice(set),
    stats: emptyStats(),
    notifications: readNotifications(),
    inbox: [],
    inboxUnread: 0,

    setStats: (stats) => set({ stats }),
    markAllNotificationsRead() {
      const notifications = get().notifications.map((n) => ({ ...n, read: true }));
      writeKey(KEYS.notifications, JSON.stringify(notifications));
      set({ notifications });
    },
    setInbox: (inbox, inboxUnread) => set({ inbox, inboxUnread }),
    markInboxRead(id) {
      const item = get().inbox.find((n) => n.id === id);
      if (!item || item.read) return;
      set({
        inbox: get().inbox.map((n) => (n.id === id ? { ...n, read: true } : n)),
        inboxUnread: Math.max(0, get().inboxUnread - 1),
      });
    },
    markAllInboxRead: () => set({ inbox: get().inbox.map((n) => ({ ...n, read: true })), inboxUnread: 0 }),
  }));
}

export const useAppStore = createAppStore();
