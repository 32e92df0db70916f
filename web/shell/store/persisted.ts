// The few small preferences the store keeps in local storage itself. Every
// read falls back to a default and every write failure is ignored: the state
// change happens regardless.
import type { LocalNotification } from './types';

export const KEYS = {
  dailyWords: 'qs_daily_words',
  selectedTeam: 'quillstead:selected-team',
  notifications: 'quillstead:notifications',
  lastProject: 'quillstead:lastProject',
  lastScene: (projectId: string) => `quillstead:lastScene:${projectId}`,
  lastCanvas: (projectId: string) => `quillstead:canvas:last:${projectId}`,
  editingWarnings: 'qs_show_editing_warnings',
} as const;

/** The writer's own calendar date, YYYY-MM-DD. */
export function localDate(at: Date = new Date()): string {
  return `${at.getFullYear()}-${String(at.getMonth() + 1).padStart(2, '0')}-${String(at.getDate()).padStart(2, '0')}`;
}

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function readKey(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeKey(key: string, value: string | null): void {
  try {
    const s = storage();
    if (!s) return;
    if (value === null) s.removeItem(key);
    else s.setItem(key, value);
  } catch {
    // A full or blocked storage only loses the preference.
  }
}

function readJson(key: string): unknown {
  const raw = readKey(key);
  if (raw === null) return undefined;
  try {
    return JSON.parse(raw);
  } catch {
    return undefined;
  }
}

/** Today's count, by the writer's own calendar; another day's count reads as 0. */
export function readDailyWords(now: Date = new Date()): number {
  const value = readJson(KEYS.dailyWords) as { date?: unknown; words?: unknown } | undefined;
  if (!value || value.date !== localDate(now)) return 0;
  return typeof value.words === 'number' && Number.isFinite(value.words) ? value.words : 0;
}

export function writeDailyWords(words: number, now: Date = new Date()): void {
  writeKey(KEYS.dailyWords, JSON.stringify({ date: localDate(now), words }));
}

export function readSelectedTeam(): { id: string | null; name: string | null } {
  const value = readJson(KEYS.selectedTeam) as { id?: unknown; name?: unknown } | undefined;
  if (!value || typeof value !== 'object') return { id: null, name: null };
  return {
    id: typeof value.id === 'string' && value.id !== '' ? value.id : null,
    name: typeof value.name === 'string' ? value.name : null,
  };
}

export function readShowEditingWarnings(): boolean {
  const raw = readKey(KEYS.editingWarnings);
  return raw === null ? true : raw === 'true';
}

export function welcomeNotifications(now: number = Date.now()): LocalNotification[] {
  const hour = 60 * 60 * 1000;
  return [
    { id: 'n1', text: 'Welcome to Quillstead! Start your first project.', createdAt: new Date(now - hour).toISOString(), read: false },
    { id: 'n2', text: 'Tip: Use the Codex to track characters, places and lore.', createdAt: new Date(now - 2 * hour).toISOString(), read: false },
  ];
}

/** A missing key gets the welcome notices (written); an unreadable one gives none and stays as it is. */
export function readNotifications(): LocalNotification[] {
  if (!storage()) return welcomeNotifications();
  const raw = readKey(KEYS.notifications);
  if (raw === null) {
    const welcome = welcomeNotifications();
    writeKey(KEYS.notifications, JSON.stringify(welcome));
    return welcome;
  }
  try {
    const value: unknown = JSON.parse(raw);
    return Array.isArray(value) ? (value as LocalNotification[]) : [];
  } catch {
    return [];
  }
}

export function readLastProjectId(): string | null {
  return readKey(KEYS.lastProject);
}

export function readLastSceneId(projectId: string): string | null {
  return readKey(KEYS.lastScene(projectId));
}

export function rememberLastCanvas(projectId: string, canvasId: string): void {
  writeKey(KEYS.lastCanvas(projectId), canvasId);
}

export function takeLastCanvas(projectId: string): string | null {
  const value = readKey(KEYS.lastCanvas(projectId));
  if (value !== null) writeKey(KEYS.lastCanvas(projectId), null);
  return value;
}
