import { defaultAppSettings } from '../settings';
import { bootDetachedPage, type DetachedBootDeps } from './detachedBoot';

const project = (id: string) => ({ id, title: id }) as never;

function deps(overrides: Partial<DetachedBootDeps> = {}) {
  const log: string[] = [];
  const d: DetachedBootDeps = {
    initDb: async () => null,
    loadSettings: async () => ({ ...defaultAppSettings(), theme: 'paper-light', detachedPages: { codex: true, planning: false, canvas: true, comments: false } }),
    applyTheme: (id) => void log.push(`theme ${id}`),
    setDetachedPage: (page, flag) => void log.push(`${page} ${flag}`),
    getProjects: async () => [project('a'), project('b')],
    setProjects: (list) => void log.push(`projects ${list.length}`),
    readLastProjectId: () => null,
    setActiveProject: (id) => void log.push(`active ${id}`),
    getChapters: async (id) => [{ id: `${id}-ch` }] as never,
    getScenes: async (id) => [{ id: `${id}-sc` }] as never,
    setChapters: (list) => void log.push(`chapters ${(list[0] as { id: string }).id}`),
    setScenes: (list) => void log.push(`scenes ${(list[0] as { id: string }).id}`),
    warn: (message) => void log.push(`warn ${message}`),
    sleep: () => new Promise(() => {}),
    ...overrides,
  };
  return { d, log };
}

describe('booting a page window', () => {
  it.each([
    ['the remembered project', 'b', 'b'],
    ['the first project when the remembered one is gone', 'gone', 'a'],
  ])('opens %s', async (_, last, active) => {
    const { d, log } = deps({ readLastProjectId: () => last });
    await bootDetachedPage(d);
    expect(log).toEqual(['theme paper-light', 'codex true', 'planning false', 'canvas true', 'comments false', 'projects 2', `active ${active}`, `chapters ${active}-ch`, `scenes ${active}-sc`]);
  });

  it('goes on without the database, and without project data when there is no project', async () => {
    const { d, log } = deps({ initDb: () => Promise.reject('no database'), getProjects: async () => [] });
    await bootDetachedPage(d);
    expect(log[0]).toBe('warn detached boot: db.init failed — no database');
    expect(log.slice(-2)).toEqual(['projects 0', 'active null']);
  });

  it('gives up with its own message when loading takes too long', async () => {
    const waits: number[] = [];
    const { d } = deps({ getProjects: () => new Promise(() => {}), sleep: async (ms) => void waits.push(ms) });
    await expect(bootDetachedPage(d)).rejects.toThrow('Detached boot timed out');
    expect(waits).toEqual([12000]);
  });
});
