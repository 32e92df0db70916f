import { runBootstrap, SESSION_WAIT_MS, type BootstrapDeps, type BootstrapHandlers } from './runBootstrap';
import { BOOTSTRAP_STEPS, bootstrapProgress, rowState } from './steps';
import type { LocalChapter, LocalProject, LocalScene } from '../../data/functions/types';

const project = (id: string) => ({ id, title: id }) as LocalProject;
const chapter = (id: string) => ({ id, projectId: 'p2', title: id }) as LocalChapter;
const scene = (id: string) => ({ id, chapterId: 'c1', title: id }) as LocalScene;

type Calls = [string, ...unknown[]][];

/** Handlers that record every call in order. */
function recordingHandlers(calls: Calls): BootstrapHandlers {
  return new Proxy({} as BootstrapHandlers, {
    get: (_target, name: string) => (...args: unknown[]) => {
      calls.push([name, ...args]);
    },
  });
}

function fakeDeps(overrides: Partial<BootstrapDeps> = {}) {
  const lines: string[] = [];
  let clock = 0;
  const deps: BootstrapDeps = {
    initDb: async () => {
      clock += 12;
    },
    runHealthCheck: async () => ({}),
    isOAuthReturn: () => false,
    restoreSession: async () => false,
    currentAuthUser: () => null,
    loadAppSettings: async () => ({ locale: 'en', localeSetByUser: true, theme: 'paper-light', dailyGoal: 500, fontFamily: '', fontSize: 0, autoUpdateCheck: true }),
    saveAppSettings: async () => ({}),
    detectLocale: () => 'ru',
    dbGetAiSettings: async () => ({}),
    aiClient: () => null,
    loadSyncPassphrase: async () => null,
    dbGetProjects: async () => [project('p1'), project('p2')],
    dbGetChapters: async () => [chapter('c1')],
    dbGetScenesByProject: async () => [scene('s1'), scene('s2')],
    readLastProjectId: () => 'p2',
    readLastSceneId: () => 's2',
    startUpdateCheck: () => lines.push('update-check'),
    log: {
      info: (m) => lines.push(`info ${m}`),
      warn: (m) => lines.push(`warn ${m}`),
      error: (m) => lines.push(`error ${m}`),
    },
    now: () => clock,
    sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
    ...overrides,
  };
  return { deps, lines };
}

async function run(overrides: Partial<BootstrapDeps> = {}) {
  const calls: Calls = [];
  const { deps, lines } = fakeDeps(overrides);
  const ok = await runBootstrap(recordingHandlers(calls), deps);
  const named = (name: string) => calls.filter((c) => c[0] === name).map((c) => c.slice(1));
  return { ok, calls, lines, named };
}

const fail = (message: string) => async () => {
  throw new Error(message);
};

describe('runBootstrap', () => {
  it('runs the steps in order, times each and resumes the last project and scene', async () => {
    const { ok, named, lines } = await run();
    expect(ok).toBe(true);
    expect(named('onStep').map(([step]) => step)).toEqual(BOOTSTRAP_STEPS);
    const timings = named('onTiming');
    expect(timings.map(([step]) => step)).toEqual(BOOTSTRAP_STEPS.slice(0, 7));
    expect(timings[0]).toEqual(['init-db', 12]);
    expect(timings.every(([, ms]) => Number.isInteger(ms))).toBe(true);
    expect(named('applyActiveProject')).toEqual([['p2']]);
    expect(named('applyActiveScene')).toEqual([['s2']]);
    expect(named('applyTheme')).toEqual([['paper-light']]);
    expect(named('applyDailyGoal')).toEqual([[500]]);
    expect(named('applyFontFamily')).toEqual([['']]);
    expect(named('applyFontSize')).toEqual([[0]]);
    expect(lines).toContain('info ✅ 2 project(s) loaded — resuming p2');
    expect(lines).toContain('info ✅ Project data loaded (1 chapters) — resuming scene s2');
    expect(lines.at(-1)).toBe('update-check');
  });

  it.each<[string, Partial<BootstrapDeps>, string, (r: Awaited<ReturnType<typeof run>>) => void]>([
    ['init-db', { initDb: fail('no db') }, 'warn ⚠️ DB init failed — using in-memory storage', () => {}],
    [
      'restore-session',
      { restoreSession: () => { throw new Error('boom'); } },
      'warn ⚠️ Session restore failed — continuing as guest',
      ({ named }) => expect(named('applyAuthSession')).toEqual([]),
    ],
    [
      'load-settings',
      { loadAppSettings: fail('bad file'), detectLocale: () => 'ua' },
      'warn ⚠️ Settings load failed — using defaults',
      ({ named, lines }) => {
        // The fallback settings are not set by the writer, so the locale is detected.
        expect(named('applyLocale')).toEqual([['ua']]);
        expect(named('applyTheme')).toEqual([]);
        expect(lines).toContain('update-check');
      },
    ],
    ['load-ai-settings', { dbGetAiSettings: fail('no keys') }, 'warn ⚠️ AI settings load failed — using defaults', () => {}],
    [
      'load-projects',
      { dbGetProjects: fail('corrupt') },
      'warn ⚠️ Project load failed — using empty list',
      ({ named, lines }) => {
        expect(named('applyProjects')).toEqual([[[]]]);
        expect(named('applyActiveProject')).toEqual([[null]]);
        expect(named('onLoadFailure')).toEqual([['load-projects', 'corrupt']]);
        expect(lines).toContain('info No active project — skipping project data load');
      },
    ],
    [
      'load-project-data',
      { dbGetScenesByProject: fail('gone') },
      'warn ⚠️ Project data load failed — pages will load on demand',
      ({ named }) => expect(named('onLoadFailure')).toEqual([['load-project-data', 'gone']]),
    ],
  ])('a failing %s step logs its fallback and the bootstrap still reaches ready', async (step, overrides, fallbackLine, check) => {
    const result = await run(overrides);
    expect(result.ok).toBe(true);
    expect(result.lines).toContain(fallbackLine);
    expect(result.lines.some((l) => l.startsWith(`warn [bootstrap] ${step} failed (`) && l.endsWith(') — using fallback'))).toBe(true);
    expect(result.named('onTiming').map(([s]) => s)).toContain(step);
    expect(result.named('onStep').at(-1)).toEqual(['ready']);
    check(result);
  });

  it('detects the locale and saves it at every start until the writer chose one', async () => {
    const saved: unknown[] = [];
    const { named, lines } = await run({
      loadAppSettings: async () => ({ locale: 'en', localeSetByUser: false }),
      detectLocale: () => 'ru',
      saveAppSettings: async (patch) => saved.push(patch),
    });
    expect(named('applyLocale')).toEqual([['ru']]);
    expect(saved).toEqual([{ locale: 'ru' }]);
    expect(lines).toContain('info ℹ️ Locale auto-detected: ru');
  });

  it('falls back to the first project and no scene when the remembered ones are gone', async () => {
    const { named } = await run({ readLastProjectId: () => 'deleted', readLastSceneId: () => 'elsewhere' });
    expect(named('applyActiveProject')).toEqual([['p1']]);
    expect(named('applyActiveScene')).toEqual([[null]]);
  });

  it.each([
    [false, false],
    [true, true],
    [undefined, true],
  ])('autoUpdateCheck %s starts the update check: %s', async (flag, expected) => {
    const { lines } = await run({ loadAppSettings: async () => ({ localeSetByUser: true, autoUpdateCheck: flag as boolean }) });
    expect(lines.includes('update-check')).toBe(expected);
  });

  it('passes only set AI values on, with guardrail defaults, and awaits the passphrase', async () => {
    const client = { setOllamaUrl: vi.fn(), setProvider: vi.fn(), setApiKey: vi.fn(), setModel: vi.fn() };
    let passphraseDone = false;
    const { named, lines } = await run({
      dbGetAiSettings: async () => ({ provider: 'Anthropic', model: '', apiKey: '', apiKeys: {}, ollamaAutostart: false, writingStyle: [], guardrailOxfordComma: true }),
      aiClient: () => client,
      loadSyncPassphrase: async () => {
        await new Promise((r) => setTimeout(r, 5));
        passphraseDone = true;
      },
    });
    expect(named('applyProvider')).toEqual([['Anthropic']]);
    expect(named('applyModel')).toEqual([]);
    expect(named('applyApiKey')).toEqual([['']]);
    expect(named('applyOllamaAutostart')).toEqual([[false]]);
    expect(named('applyWritingStyle')).toEqual([[[]]]);
    expect(named('applyGuardrails')).toEqual([[true, true, true]]);
    expect(client.setProvider).toHaveBeenCalledWith('Anthropic');
    expect(client.setApiKey).not.toHaveBeenCalled();
    expect(client.setModel).not.toHaveBeenCalled();
    expect(passphraseDone).toBe(true);
    expect(lines).toContain('info ✅ AI settings loaded');
  });

  describe('session restore', () => {
    afterEach(() => vi.useRealTimers());

    it('continues after 1500 ms and signs the writer in when the restore finishes later', async () => {
      vi.useFakeTimers();
      let finish: (value: boolean) => void = () => {};
      const calls: Calls = [];
      const { deps, lines } = fakeDeps({
        restoreSession: () => new Promise<boolean>((resolve) => (finish = resolve)),
        currentAuthUser: () => ({ id: 'u1', email: 'a@b.c' }),
      });
      const done = runBootstrap(recordingHandlers(calls), deps);
      await vi.advanceTimersByTimeAsync(SESSION_WAIT_MS - 1);
      expect(calls.filter((c) => c[0] === 'onStep').at(-1)).toEqual(['onStep', 'restore-session']);
      await vi.advanceTimersByTimeAsync(1);
      expect(await done).toBe(true);
      expect(lines).toContain('info ℹ️ Session restore still in flight — continuing startup, finishing in background');
      expect(calls.some((c) => c[0] === 'applyAuthSession')).toBe(false);
      finish(true);
      await vi.advanceTimersByTimeAsync(0);
      expect(calls.filter((c) => c[0] === 'applyAuthSession')).toEqual([['applyAuthSession', { id: 'u1', email: 'a@b.c' }]]);
    });

    it('skips the restore after an OAuth return', async () => {
      const restoreSession = vi.fn(async () => true);
      const { lines } = await run({ isOAuthReturn: () => true, restoreSession });
      expect(restoreSession).not.toHaveBeenCalled();
      expect(lines).toContain('info ℹ️ OAuth return — skipping session restore');
    });
  });

  it('reports an error escaping the steps and resolves false', async () => {
    const calls: Calls = [];
    const { deps, lines } = fakeDeps();
    const handlers = recordingHandlers(calls);
    const throwing = new Proxy(handlers, {
      get: (target, name: string) =>
        name === 'onStep'
          ? (step: string) => {
              if (step === 'ready') throw new Error('render exploded');
            }
          : Reflect.get(target, name),
    });
    expect(await runBootstrap(throwing, deps)).toBe(false);
    expect(lines).toContain('error [bootstrap] Unhandled fatal: render exploded');
    expect(calls.filter((c) => c[0] === 'onError')).toEqual([['onError', 'render exploded']]);
  });
});

describe('progress', () => {
  it.each([
    ['idle', 0],
    ['init-db', 0],
    ['restore-session', 1 / 7],
    ['load-project-data', 6 / 7],
    ['ready', 1],
    ['nonsense', 0],
  ])('%s gives %f', (step, value) => {
    expect(bootstrapProgress(step)).toBeCloseTo(value);
  });

  it('during the session step shows init-db done and no listed row active', () => {
    expect(rowState('init-db', 'restore-session')).toBe('done');
    expect(rowState('load-settings', 'restore-session')).toBe('pending');
    expect(rowState('load-projects', 'load-projects')).toBe('active');
    expect(rowState('load-project-data', 'ready')).toBe('done');
  });
});
