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
  newChatShort: "新对话",
  settings: "对话设置",
  clearHistory: "清空对话记录",
  temperature: "温度",
  maxTokens: "最大词元数",
  model: "模型",
  defaultModel: "默认模型",
  insert: "↓ 插入",
  helpful: "有帮助",
  notHelpful: "没有帮助",
  typing: "AI 正在撰写…",
  send: "发送",
  exportText: "导出为文本",
  exportMarkdown: "导出为 Markdown",
};

export default chat;
