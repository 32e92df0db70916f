// The front end's data schema steps. The number of the last one is written as
// `schemaVersion` into backups, JSON exports and diagnostics files; the steps
// describe how the stored shape grew and are never run against a database.

export interface SchemaStep {
  id: number;
  description: string;
}

export const SCHEMA_STEPS: readonly SchemaStep[] = [
  { id: 1, description: 'projects, chapters, scenes and scene texts' },
  { id: 2, description: 'codex entries with aliases, tags and linked scenes' },
  { id: 3, description: 'canvas nodes and edges, writing sessions' },
  { id: 4, description: 'acts, custom codex types, writing plans and appointments' },
  { id: 5, description: 'several canvases per project, timeline rows and placements' },
  { id: 6, description: 'comments and comment categories with soft delete' },
];

export const DATA_SCHEMA_VERSION: number = Math.max(...SCHEMA_STEPS.map((step) => step.id));
