import type { Dictionary } from '../../deepMerge';

const globalSearch: Dictionary = {
  placeholder: "Поиск по сценам и Кодексу...",
  noResults: "Ничего не найдено",
  scenes: "Сцены",
  codex: "Кодекс",
  canvasNodes: "Холст",
  contentMatches: "В тексте",
  inContent: "Текст",
  searchInContent: "Искать в тексте сцен",
  hint: "Начните вводить, чтобы найти сцены и записи Кодекса",
};

export default globalSearch;
