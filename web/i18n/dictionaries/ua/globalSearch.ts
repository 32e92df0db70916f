import type { Dictionary } from '../../deepMerge';

const globalSearch: Dictionary = {
  placeholder: "Пошук у сценах і Кодексі...",
  noResults: "Нічого не знайдено",
  scenes: "Сцени",
  codex: "Кодекс",
  canvasNodes: "Полотно",
  contentMatches: "У тексті",
  inContent: "Текст",
  searchInContent: "Шукати в тексті сцен",
  hint: "Почніть вводити, щоб знайти сцени та записи Кодексу",
};

export default globalSearch;
