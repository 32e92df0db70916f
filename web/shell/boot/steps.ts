// The bootstrap's step ids, their label keys and the progress they stand for.
export const BOOTSTRAP_STEPS = [
  'init-db',
  'restore-session',
  'load-settings',
  'apply-settings',
  'load-ai-settings',
  'load-projects',
  'load-project-data',
  'ready',
] as const;

export type BootstrapStepId = (typeof BOOTSTRAP_STEPS)[number];
export type BootstrapStepOrIdle = BootstrapStepId | 'idle';
export type BootstrapState = 'idle' | 'loading' | 'ready' | 'error';

export const STEP_LABEL_KEYS: Readonly<Record<BootstrapStepOrIdle, string>> = {
  idle: 'bootstrap.idle',
  'init-db': 'bootstrap.initDb',
  'restore-session': 'bootstrap.restoreSession',
  'load-settings': 'bootstrap.loadSettings',
  'apply-settings': 'bootstrap.applySettings',
  'load-ai-settings': 'bootstrap.loadAiSettings',
  'load-projects': 'bootstrap.loadProjects',
  'load-project-data': 'bootstrap.loadProjectData',
  ready: 'bootstrap.ready',
};

/** The rows of the progress list: the session step runs unseen. */
export const LISTED_STEPS: readonly BootstrapStepId[] = [
  'init-db',
  'load-settings',
  'apply-settings',
  'load-ai-settings',
  'load-projects',
  'load-project-data',
];

export function stepIndex(step: string): number {
  return (BOOTSTRAP_STEPS as readonly string[]).indexOf(step);
}

export function bootstrapProgress(step: string): number {
  if (step === 'ready') return 1;
  const index = stepIndex(step);
  return index < 0 ? 0 : index / 7;
}

export function stepLabelKey(step: string): string {
  return STEP_LABEL_KEYS[(step in STEP_LABEL_KEYS ? step : 'idle') as BootstrapStepOrIdle];
}

/** A row is done once the bootstrap has moved past it (or finished). */
export function rowState(row: BootstrapStepId, current: string): 'done' | 'active' | 'pending' {
  if (current === 'ready') return 'done';
  const rowAt = stepIndex(row);
  const currentAt = stepIndex(current);
  if (currentAt < 0) return 'pending';
  if (rowAt < currentAt) return 'done';
  return rowAt === currentAt ? 'active' : 'pending';
}
