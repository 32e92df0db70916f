import { createElement } from 'react';
import { act } from '@testing-library/react';
import { vi } from 'vitest';
import { resetEarlyWork, startEarlyWork, takeEarlyWork, type EarlyWorkSources } from './earlyWork';
import { runBootstrap, type BootstrapDeps, type BootstrapHandlers } from './runBootstrap';
import { startFrontEnd } from './start';

function countingSources(overrides: Partial<EarlyWorkSources> = {}) {
  const calls = { initDb: 0, loadAppSettings: 0 };
  const sources: EarlyWorkSources = {
    initDb: async () => {
      calls.initDb += 1;
    },
    loadAppSettings: async () => {
      calls.loadAppSettings += 1;
      return { theme: `early-${calls.loadAppSettings}`, localeSetByUser: true, locale: 'en' };
    },
    ...overrides,
  };
  return { sources, calls };
}

/** Deps whose first two steps take the early work, as the program's do. */
function bootstrapDeps(sources: EarlyWorkSources, lines: string[]): BootstrapDeps {
  let clock = 0;
  return {
    initDb: () => takeEarlyWork('initDb') ?? sources.initDb(),
    runHealthCheck: async () => ({}),
    isOAuthReturn: () => false,
    restoreSession: async () => false,
    currentAuthUser: () => null,
    loadAppSettings: () => takeEarlyWork('loadAppSettings') ?? sources.loadAppSettings(),
    saveAppSettings: async () => ({}),
    detectLocale: () => 'en',
    dbGetAiSettings: async () => ({}),
    aiClient: () => null,
    loadSyncPassphrase: async () => null,
    dbGetProjects: async () => [],
    dbGetChapters: async () => [],
    dbGetScenesByProject: async () => [],
    readLastProjectId: () => null,
    readLastSceneId: () => null,
    startUpdateCheck: () => {},
    log: { info: (m) => lines.push(`info ${m}`), warn: (m) => lines.push(`warn ${m}`), error: (m) => lines.push(`error ${m}`) },
    now: () => (clock += 5),
    sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
  };
}

function recordingHandlers(calls: [string, ...unknown[]][]): BootstrapHandlers {
  return new Proxy({} as BootstrapHandlers, {
    get: (_target, name: string) => (...args: unknown[]) => {
      calls.push([name, ...args]);
    },
  });
}

afterEach(() => resetEarlyWork());

describe('early bootstrap work', () => {
  it('is started once and handed out once, so a retried bootstrap asks afresh', async () => {
    const { sources, calls } = countingSources();
    startEarlyWork(sources);
    startEarlyWork(sources);
    expect(calls).toEqual({ initDb: 1, loadAppSettings: 1 });

    const lines: string[] = [];
    const steps: [string, ...unknown[]][] = [];
    expect(await runBootstrap(recordingHandlers(steps), bootstrapDeps(sources, lines))).toBe(true);
    expect(calls).toEqual({ initDb: 1, loadAppSettings: 1 });
    expect(steps.filter(([name]) => name === 'applyTheme')).toEqual([['applyTheme', 'early-1']]);
    // Each step still reports its own timing, in the usual order.
    expect(steps.filter(([name]) => name === 'onTiming').map(([, step]) => step).slice(0, 3)).toEqual(['init-db', 'restore-session', 'load-settings']);

    const retried: [string, ...unknown[]][] = [];
    expect(await runBootstrap(recordingHandlers(retried), bootstrapDeps(sources, lines))).toBe(true);
    expect(calls).toEqual({ initDb: 2, loadAppSettings: 2 });
    expect(retried.filter(([name]) => name === 'applyTheme')).toEqual([['applyTheme', 'early-2']]);
  });

  it.each<[string, Partial<EarlyWorkSources>, string]>([
    ['a rejected database start', { initDb: () => Promise.reject(new Error('locked')) }, 'warn ⚠️ DB init failed — using in-memory storage'],
    [
      'a database start that throws at once',
      {
        initDb: () => {
          throw new Error('no bridge');
        },
      },
      'warn ⚠️ DB init failed — using in-memory storage',
    ],
    ['an unreadable settings file', { loadAppSettings: () => Promise.reject(new Error('bad file')) }, 'warn ⚠️ Settings load failed — using defaults'],
  ])('%s reaches its step as that step failing, never as an unhandled rejection', async (_name, overrides, warning) => {
    const { sources } = countingSources(overrides);
    startEarlyWork(sources);
    // Time passes before the frame takes the work: the failure must wait for it quietly.
    await new Promise((resolve) => setTimeout(resolve, 5));
    const lines: string[] = [];
    expect(await runBootstrap(recordingHandlers([]), bootstrapDeps(sources, lines))).toBe(true);
    expect(lines).toContain(warning);
  });
});

describe('startFrontEnd', () => {
  const root = () => document.getElementById('root');

  beforeEach(() => {
    document.body.innerHTML = '<div id="root"></div>';
  });
  afterEach(() => {
    window.location.hash = '';
    document.body.innerHTML = '';
  });

  it.each([
    ['the main window', '', 1],
    ['the UI gallery', '#/dev/ui', 0],
  ])('in %s (hash %j) starts the frame’s early work %i time(s)', async (_name, hash, expected) => {
    window.location.hash = hash;
    const startAppWork = vi.fn();
    const Blank = () => createElement('p', null, 'shown');
    await act(() => startFrontEnd({ loadGallery: async () => Blank, loadApp: async () => Blank, startAppWork }));
    expect(root()?.textContent).toBe('shown');
    expect(startAppWork).toHaveBeenCalledTimes(expected);
  });
});

describe('early earlier-data questions', () => {
  it('are asked only after the database has started, even when its start fails, and handed out once', async () => {
    const order: string[] = [];
    let finishInit: (() => void) | null = null;
    startEarlyWork({
      initDb: () => new Promise<void>((_resolve, reject) => { finishInit = () => { order.push('init'); reject(new Error('no db')); }; }),
      loadAppSettings: async () => ({}),
      nativeProjectCount: async () => { order.push('count'); return 2; },
      backupsPresent: async () => { order.push('backups'); return false; },
    });
    await Promise.resolve();
    expect(order).toEqual([]);
    finishInit!();
    await expect(takeEarlyWork('nativeProjectCount')).resolves.toBe(2);
    await expect(takeEarlyWork('backupsPresent')).resolves.toBe(false);
    expect(order).toEqual(['init', 'count', 'backups']);
    expect(takeEarlyWork('nativeProjectCount')).toBeUndefined();
    await expect(takeEarlyWork('initDb')).rejects.toThrow('no db');
  });

  it('are not asked when the sources leave them out', () => {
    startEarlyWork({ initDb: async () => {}, loadAppSettings: async () => ({}) });
    expect(takeEarlyWork('nativeProjectCount')).toBeUndefined();
    expect(takeEarlyWork('backupsPresent')).toBeUndefined();
  });
});
