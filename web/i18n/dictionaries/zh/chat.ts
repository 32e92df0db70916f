import type { Dictionary } from '../../deepMerge';

const chat: Dictionary = {
  history: "历史",
  searchSessions: "搜索会话...",
  newChat: "＋ 新对话",
  noSessions: "还没有对话",
  deleteSession: "删除对话",
  renameSession: "重命名对话",
  messages: "{n} 条消息",
  deleteConfirm: "删除此对话？",
  syncIdle: "已同步",
  syncSyncing: "正在同步...",
  syncError: "同步出错",
};

export default chat;
