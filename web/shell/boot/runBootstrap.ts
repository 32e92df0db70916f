// The seven start-up steps of the main window. Every step is timed and has a
// fallback, so the frame always comes up; the frame sees the progress only
// through its handlers, and the steps reach the rest of the program only
// through `BootstrapDeps`, so both sides can be replaced in tests.
import type { AppSettings } from '../settings';
import type { AiSettings, LocalChapter, LocalProject, LocalScene } from '../../data/functions/types';
import type { BootstrapStepId } from './steps';
import { markTimeline } from '../timelineMark';

export type SessionUser = { id: string } & Record<string, unknown>;

export interface BootstrapHandlers {
  onStep(step: BootstrapStepId): void;
  onTiming(step: BootstrapStepId, ms: number): void;
  onError(message: string): void;
  /** A load failed and the writer's own records are not shown; the frame says so. */
  onLoadFailure(step: BootstrapStepId, message: string): void;
  applyLocale(locale: string): void;
  applyTheme(themeId: string): void;
  applyDailyGoal(goal: number): void;
  applyFontFamily(family: string): void;
  applyFontSize(size: number): void;
  applyUiFontSize(size: number): void;
  applyProvider(provider: string): void;
  applyModel(model: string): void;
  applyApiKey(key: string): void;
  applyApiKeys(keys: Record<string, string>): void;
  applyOllamaUrl(url: string): void;
  applyOllamaAutostart(flag: boolean): void;
  applyPrompt(prompt: string): void;
  applyWritingStyle(style: string[]): void;
  applyAiPersona(persona: string): void;
  applyGuardrails(avoidAdverbs: boolean, showDontTell: boolean, oxfordComma: boolean): void;
  applyAuthSession(user: SessionUser): void;
  applyProjects(projects: LocalProject[]): void;
  applyActiveProject(id: string | null): void;
  applyActiveScene(id: string | null): void;
  applyChapters(chapters: LocalChapter[]): void;
  applyScenes(scenes: LocalScene[]): void;
}

export interface AiClientSetters {
  setOllamaUrl(url: string): void;
  setProvider(provider: string): void;
  setApiKey(key: string): void;
  setModel(model: string): void;
}

export interface BootstrapLog {
  info(message: string): void;
  warn(message: string): void;
  error(message: string): void;
}

export interface BootstrapDeps {
  initDb(): Promise<unknown>;
  runHealthCheck(): Promise<unknown>;
  isOAuthReturn(): boolean;
  restoreSession(): Promise<boolean>;
  currentAuthUser(): SessionUser | null;
  loadAppSettings(): Promise<Partial<AppSettings>>;
  saveAppSettings(patch: Partial<AppSettings>): Promise<unknown>;
  detectLocale(): string | Promise<string>;
  dbGetAiSettings(): Promise<Partial<AiSettings>>;
  /** The window's AI provider client, when one exists yet. */
  aiClient(): AiClientSetters | null;
  loadSyncPassphrase(): Promise<unknown>;
  dbGetProjects(): Promise<LocalProject[]>;
  dbGetChapters(projectId: string): Promise<LocalChapter[]>;
  dbGetScenesByProject(projectId: string): Promise<LocalScene[]>;
  readLastProjectId(): string | null;
  readLastSceneId(projectId: string): string | null;
  startUpdateCheck(): void;
  log: BootstrapLog;
  now(): number;
  sleep(ms: number): Promise<void>;
}

export const SESSION_WAIT_MS = 1500;

const messageOf = (error: unknown): string =>
  error instanceof Error ? error.message : typeof error === 'string' ? error : String(error);

const isSetText = (value: unknown): value is string => typeof value === 'string' && value !== '';

/** Settings used when none could be loaded: only what later steps test is present. */
export const FALLBACK_SETTINGS: Partial<AppSettings> = Object.freeze({ autoUpdateCheck: true, localeSetByUser: false });

/** Each step's start on the page's timeline, for the start-up benchmark; `ready` is `qs:ready`. */
function markStep(step: BootstrapStepId): void {
  markTimeline(step === 'ready' ? 'qs:ready' : `qs:step:${step}`);
}

async function runStep<T>(
  step: BootstrapStepId,
  handlers: BootstrapHandlers,
  deps: BootstrapDeps,
  work: () => Promise<T>,
  fallback: (message: string) => T,
): Promise<T> {
  handlers.onStep(step);
  markStep(step);
  const started = deps.now();
  try {
    const result = await work();
    handlers.onTiming(step, Math.round(deps.now() - started));
    return result;
  } catch (error) {
    const message = messageOf(error);
    handlers.onTiming(step, Math.round(deps.now() - started));
    deps.log.warn(`[bootstrap] ${step} failed (${message}) — using fallback`);
    return fallback(message);
  }
}

async function restoreSessionStep(handlers: BootstrapHandlers, deps: BootstrapDeps): Promise<void> {
  if (deps.isOAuthReturn()) {
    deps.log.info('ℹ️ OAuth return — skipping session restore');
    return;
  }
  const restore = deps
    .restoreSession()
    .then((restored) => {
      const user = restored ? deps.currentAuthUser() : null;
      if (user) {
        handlers.applyAuthSession(user);
        deps.log.info('✅ Session restored');
      } else {
        deps.log.info('ℹ️ No saved session');
      }
    })
    .catch(() => {
      // The restore reports its own failures and leaves the writer signed out.
    });
  const outcome = await Promise.race([restore.then(() => 'done' as const), deps.sleep(SESSION_WAIT_MS).then(() => 'waiting' as const)]);
  if (outcome === 'waiting') {
    deps.log.info('ℹ️ Session restore still in flight — continuing startup, finishing in background');
  }
}

async function applySettingsStep(settings: Partial<AppSettings>, handlers: BootstrapHandlers, deps: BootstrapDeps): Promise<void> {
  let locale = settings.locale;
  if (settings.localeSetByUser !== true) {
    locale = await deps.detectLocale();
    void deps.saveAppSettings({ locale }).catch(() => {
      // The detected locale is found again at the next start.
    });
    deps.log.info(`ℹ️ Locale auto-detected: ${locale}`);
  }
  if (locale) handlers.applyLocale(locale);
  if (isSetText(settings.theme)) handlers.applyTheme(settings.theme);
  if (typeof settings.dailyGoal === 'number' && settings.dailyGoal !== 0) handlers.applyDailyGoal(settings.dailyGoal);
  if (settings.fontFamily !== undefined) handlers.applyFontFamily(settings.fontFamily);
  if (settings.fontSize !== undefined) handlers.applyFontSize(settings.fontSize);
  if (settings.uiFontSize !== undefined) handlers.applyUiFontSize(settings.uiFontSize);
  deps.log.info('✅ App settings applied');
}

async function loadAiSettingsStep(handlers: BootstrapHandlers, deps: BootstrapDeps): Promise<void> {
  const ai = await deps.dbGetAiSettings();
  if (isSetText(ai.provider)) handlers.applyProvider(ai.provider);
  if (isSetText(ai.model)) handlers.applyModel(ai.model);
  if (ai.apiKey !== undefined) handlers.applyApiKey(ai.apiKey);
  if (ai.apiKeys && typeof ai.apiKeys === 'object') handlers.applyApiKeys(ai.apiKeys);
  if (isSetText(ai.ollamaUrl)) handlers.applyOllamaUrl(ai.ollamaUrl);
  if (ai.ollamaAutostart !== undefined) handlers.applyOllamaAutostart(ai.ollamaAutostart);
  if (isSetText(ai.prompt)) handlers.applyPrompt(ai.prompt);
  if (Array.isArray(ai.writingStyle)) handlers.applyWritingStyle(ai.writingStyle);
  if (isSetText(ai.aiPersona)) handlers.applyAiPersona(ai.aiPersona);
  const guardrails = [ai.guardrailAvoidAdverbs, ai.guardrailShowDontTell, ai.guardrailOxfordComma];
  if (guardrails.some((flag) => flag !== undefined)) {
    handlers.applyGuardrails(ai.guardrailAvoidAdverbs ?? true, ai.guardrailShowDontTell ?? true, ai.guardrailOxfordComma ?? false);
  }
  const client = deps.aiClient();
  if (client) {
    if (isSetText(ai.ollamaUrl)) client.setOllamaUrl(ai.ollamaUrl);
    if (isSetText(ai.provider)) client.setProvider(ai.provider);
    if (isSetText(ai.apiKey)) client.setApiKey(ai.apiKey);
    if (isSetText(ai.model)) client.setModel(ai.model);
  }
  await deps.loadSyncPassphrase();
  deps.log.info('✅ AI settings loaded');
}

interface ProjectsResult {
  projects: LocalProject[];
  resumeId: string | null;
}

async function loadProjectsStep(handlers: BootstrapHandlers, deps: BootstrapDeps): Promise<ProjectsResult> {
  const projects = await deps.dbGetProjects();
  handlers.applyProjects(projects);
  const last = deps.readLastProjectId();
  const resumeId = last !== null && projects.some((p) => p.id === last) ? last : (projects[0]?.id ?? null);
  handlers.applyActiveProject(resumeId);
  deps.log.info(`✅ ${projects.length} project(s) loaded${resumeId ? ` — resuming ${resumeId}` : ''}`);
  return { projects, resumeId };
}

async function loadProjectDataStep(resumeId: string | null, handlers: BootstrapHandlers, deps: BootstrapDeps): Promise<void> {
  if (!resumeId) {
    deps.log.info('No active project — skipping project data load');
    return;
  }
  const chapters = await deps.dbGetChapters(resumeId);
  handlers.applyChapters(chapters);
  const scenes = await deps.dbGetScenesByProject(resumeId);
  handlers.applyScenes(scenes);
  const last = deps.readLastSceneId(resumeId);
  const sceneId = last !== null && scenes.some((s) => s.id === last) ? last : null;
  handlers.applyActiveScene(sceneId);
  deps.log.info(`✅ Project data loaded (${chapters.length} chapters)${sceneId ? ` — resuming scene ${sceneId}` : ''}`);
}

/** Resolves true once `ready` was reached, false after an unexpected error; never rejects. */
export async function runBootstrap(handlers: BootstrapHandlers, deps: BootstrapDeps): Promise<boolean> {
  try {
    await runStep(
      'init-db',
      handlers,
      deps,
      async () => {
        await deps.initDb();
        deps.log.info('✅ Database ready');
        void deps.runHealthCheck().catch(() => {});
      },
      () => deps.log.warn('⚠️ DB init failed — using in-memory storage'),
    );
    await runStep('restore-session', handlers, deps, () => restoreSessionStep(handlers, deps), () =>
      deps.log.warn('⚠️ Session restore failed — continuing as guest'),
    );
    const settings = await runStep('load-settings', handlers, deps, () => deps.loadAppSettings(), () => {
      deps.log.warn('⚠️ Settings load failed — using defaults');
      return { ...FALLBACK_SETTINGS };
    });
    await runStep('apply-settings', handlers, deps, () => applySettingsStep(settings, handlers, deps), () =>
      deps.log.warn('⚠️ Apply settings failed'),
    );
    await runStep('load-ai-settings', handlers, deps, () => loadAiSettingsStep(handlers, deps), () =>
      deps.log.warn('⚠️ AI settings load failed — using defaults'),
    );
    const { resumeId } = await runStep('load-projects', handlers, deps, () => loadProjectsStep(handlers, deps), (message) => {
      deps.log.warn('⚠️ Project load failed — using empty list');
      // Never leave placeholder projects standing in for the writer's own.
      handlers.applyProjects([]);
      handlers.applyActiveProject(null);
      handlers.onLoadFailure('load-projects', message);
      return { projects: [], resumeId: null };
    });
    await runStep('load-project-data', handlers, deps, () => loadProjectDataStep(resumeId, handlers, deps), (message) => {
      deps.log.warn('⚠️ Project data load failed — pages will load on demand');
      handlers.onLoadFailure('load-project-data', message);
    });
    // Launch-to-ready is measured to here: the pages render after it.
    markStep('ready');
    handlers.onStep('ready');
    deps.log.info('✅ App bootstrap complete');
    if (settings.autoUpdateCheck !== false) {
      try {
        deps.startUpdateCheck();
      } catch {
        // The update check reports its own failures.
      }
    }
    return true;
  } catch (error) {
    const message = messageOf(error);
    deps.log.error(`[bootstrap] Unhandled fatal: ${message}`);
    handlers.onError(message);
    return false;
  }
}
