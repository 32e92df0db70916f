import type { Dictionary } from '../../deepMerge';

const topbar: Dictionary = {
  brand: "Quillstead",
  dashboard: "Dashboard",
  editor: "Editor",
  codex: "Codex",
  planning: "Planning",
  canvas: "Canvas",
  analytics: "Analytics",
  comments: "Comments",
  settings: "Settings",
  account: "Account",
  openProjectFirst: "Open a project first",
  noProject: "no project",
  dragToDetach: "Drag away to open in a separate window",
  releaseToOpen: "Release to open “{label}” in a separate window",
  openedInWindow: "{label} opened in a new window",
  windows: "Windows",
  windowsManager: "Windows",
  bringAllBack: "Bring all back",
  windowsOpenCount: "{count} open",
  syncNow: "Sync now",
  more: "More",
};

export default topbar;
