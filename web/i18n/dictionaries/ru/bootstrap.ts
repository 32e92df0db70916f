import type { Dictionary } from '../../deepMerge';

const bootstrap: Dictionary = {
  idle: "Подготовка...",
  initDb: "Запуск базы данных...",
  loadSettings: "Загрузка настроек...",
  applySettings: "Применение настроек...",
  loadAiSettings: "Загрузка настроек ИИ...",
  loadProjects: "Загрузка проектов...",
  loadProjectData: "Загрузка данных проекта...",
  restoreSession: "Восстановление сеанса...",
  ready: "Готово",
  failed: "Не удалось запустить Quillstead.",
  loadingApp: "Загрузка Quillstead",
};

export default bootstrap;
