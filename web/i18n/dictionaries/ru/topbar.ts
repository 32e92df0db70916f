import type { Dictionary } from '../../deepMerge';

const topbar: Dictionary = {
  brand: "Quillstead",
  dashboard: "Главная",
  editor: "Редактор",
  codex: "Кодекс",
  planning: "Планирование",
  canvas: "Холст",
  analytics: "Аналитика",
  comments: "Комментарии",
  settings: "Настройки",
  account: "Аккаунт",
  openProjectFirst: "Сначала откройте проект",
  noProject: "нет проекта",
  dragToDetach: "Перетащите, чтобы открыть в отдельном окне",
  releaseToOpen: "Отпустите, чтобы открыть «{label}» в отдельном окне",
  openedInWindow: "{label}: открыто в новом окне",
  windows: "Окна",
  windowsManager: "Окна",
  bringAllBack: "Вернуть все",
  windowsOpenCount: "Открыто: {count}",
  syncNow: "Синхронизировать",
  more: "Ещё",
};

export default topbar;
