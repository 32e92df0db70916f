import type { Dictionary } from '../../deepMerge';

const chat: Dictionary = {
  history: "Історія",
  searchSessions: "Пошук розмов...",
  newChat: "＋ Новий чат",
  noSessions: "Розмов поки немає",
  deleteSession: "Видалити розмову",
  renameSession: "Перейменувати розмову",
  messages: "Повідомлень: {n}",
  deleteConfirm: "Видалити цю розмову?",
  syncIdle: "Синхронізовано",
  syncSyncing: "Синхронізація...",
  syncError: "Помилка синхронізації",
  syncRetry: "Повторити",
  syncErrorDetail: "Не вдалося синхронізувати історію чатів: {error}",
  migrationPrompt: "Перенести збережені розмови до хмарної синхронізації?",
  migrationCount: "Розмов до перенесення: {count}",
};

export default chat;
