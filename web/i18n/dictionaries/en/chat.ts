import type { Dictionary } from '../../deepMerge';

const chat: Dictionary = {
  history: "History",
  searchSessions: "Search sessions...",
  newChat: "＋ New Chat",
  noSessions: "No chat sessions yet",
  deleteSession: "Delete chat",
  renameSession: "Rename chat",
  messages: "{n} messages",
  deleteConfirm: "Delete this chat session?",
  syncIdle: "Synced",
  syncSyncing: "Syncing...",
  syncError: "Sync error",
  syncRetry: "Retry",
  syncErrorDetail: "Chat history could not be synced: {error}",
  migrationPrompt: "Move your saved chats into cloud sync?",
  migrationCount: "{count} chats to move",
};

export default chat;
