import type { Dictionary } from '../../deepMerge';

const globalSearch: Dictionary = {
  placeholder: "Search scenes and Codex...",
  noResults: "Nothing found",
  scenes: "Scenes",
  codex: "Codex",
  canvasNodes: "Canvas",
  contentMatches: "In text",
  inContent: "Text",
  searchInContent: "Search inside scene text",
  hint: "Type to search scenes and Codex entries",
};

export default globalSearch;
