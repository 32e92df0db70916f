import type { Dictionary } from '../../deepMerge';

const chat: Dictionary = {
  history: "История",
  searchSessions: "Поиск бесед...",
  newChat: "＋ Новый чат",
  noSessions: "Бесед пока нет",
  deleteSession: "Удалить беседу",
  renameSession: "Переименовать беседу",
  messages: "Сообщений: {n}",
  deleteConfirm: "Удалить эту беседу?",
  syncIdle: "Синхронизировано",
  syncSyncing: "Синхронизация...",
  syncError: "Ошибка синхронизации",
  syncRetry: "Повторить",
  syncErrorDetail: "Не удалось синхронизировать историю чатов: {error}",
  migrationPrompt: "Перенести сохранённые беседы в облачную синхронизацию?",
  migrationCount: "Бесед к переносу: {count}",
};

export default chat;
