import type { Dictionary } from '../../deepMerge';

const topbar: Dictionary = {
  brand: "Quillstead",
  dashboard: "Головна",
  editor: "Редактор",
  codex: "Кодекс",
  planning: "Планування",
  canvas: "Полотно",
  analytics: "Аналітика",
  comments: "Коментарі",
  settings: "Налаштування",
  account: "Обліковий запис",
  openProjectFirst: "Спершу відкрийте проєкт",
  noProject: "немає проєкту",
  dragToDetach: "Перетягніть, щоб відкрити в окремому вікні",
  releaseToOpen: "Відпустіть, щоб відкрити «{label}» в окремому вікні",
  openedInWindow: "{label}: відкрито в новому вікні",
  windows: "Вікна",
  windowsManager: "Вікна",
  bringAllBack: "Повернути всі",
  windowsOpenCount: "Відкрито: {count}",
  syncNow: "Синхронізувати",
  more: "Більше",
};

export default topbar;
