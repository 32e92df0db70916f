import type { Dictionary } from '../../deepMerge';

const bootstrap: Dictionary = {
  idle: "Initializing...",
  initDb: "Starting database...",
  loadSettings: "Loading settings...",
  applySettings: "Applying settings...",
  loadAiSettings: "Loading AI configuration...",
  loadProjects: "Loading projects...",
  loadProjectData: "Loading project data...",
  restoreSession: "Restoring session...",
  ready: "Ready",
  failed: "Failed to initialize Quillstead.",
  loadingApp: "Loading Quillstead",
};

export default bootstrap;
