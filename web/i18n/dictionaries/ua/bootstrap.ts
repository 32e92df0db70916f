import type { Dictionary } from '../../deepMerge';

const bootstrap: Dictionary = {
  idle: "Підготовка...",
  initDb: "Запуск бази даних...",
  loadSettings: "Завантаження налаштувань...",
  applySettings: "Застосування налаштувань...",
  loadAiSettings: "Завантаження налаштувань ШІ...",
  loadProjects: "Завантаження проєктів...",
  loadProjectData: "Завантаження даних проєкту...",
  restoreSession: "Відновлення сеансу...",
  ready: "Готово",
  failed: "Не вдалося запустити Quillstead.",
  loadingApp: "Завантаження Quillstead",
};

export default bootstrap;
