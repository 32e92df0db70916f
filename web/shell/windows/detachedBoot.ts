// What a page window loads before its page is shown: the database, the
// settings and theme, the detached flags, the projects, and the active
// project's chapters and scenes. Bounded, so a window never waits forever.
import type { LocalChapter, LocalProject, LocalScene } from '../../data/functions/types';
import type { AppSettings, DetachablePage } from '../settings';

export const DETACHED_BOOT_TIMEOUT_MS = 12000;
export const DETACHED_BOOT_TIMEOUT_TEXT = 'Detached boot timed out';

export interface DetachedBootDeps {
  initDb(): Promise<unknown>;
  loadSettings(): Promise<AppSettings>;
  applyTheme(themeId: string): void;
  setDetachedPage(page: DetachablePage, detached: boolean): void;
  getProjects(): Promise<LocalProject[]>;
  setProjects(list: LocalProject[]): void;
  readLastProjectId(): string | null;
  setActiveProject(id: string | null): void;
  getChapters(projectId: string): Promise<LocalChapter[]>;
  getScenes(projectId: string): Promise<LocalScene[]>;
  setChapters(list: LocalChapter[]): void;
  setScenes(list: LocalScene[]): void;
  warn(message: string): void;
  sleep(ms: number): Promise<void>;
}

async function boot(deps: DetachedBootDeps): Promise<void> {
  try {
    await deps.initDb();
  } catch (error) {
    deps.warn(`detached boot: db.init failed — ${String(error)}`);
  }
  const settings = await deps.loadSettings();
  deps.applyTheme(settings.theme);
  for (const [page, detached] of Object.entries(settings.detachedPages)) deps.setDetachedPage(page as DetachablePage, detached);
  const projects = await deps.getProjects();
  deps.setProjects(projects);
  const last = deps.readLastProjectId();
  const active = projects.find((p) => p.id === last)?.id ?? projects[0]?.id ?? null;
  deps.setActiveProject(active);
  if (!active) return;
  const [chapters, scenes] = await Promise.all([deps.getChapters(active), deps.getScenes(active)]);
  deps.setChapters(chapters);
  deps.setScenes(scenes);
}

/** Resolves when the page may be shown; rejects with the text to show instead. */
export async function bootDetachedPage(deps: DetachedBootDeps): Promise<void> {
  const timeout = deps.sleep(DETACHED_BOOT_TIMEOUT_MS).then(() => {
    throw new Error(DETACHED_BOOT_TIMEOUT_TEXT);
  });
  await Promise.race([boot(deps), timeout]);
}
