import { installFakeHost, removeFakeHost } from '../../platform/testing/fakeNativeHost';
import type { DownloadEvent, OfferedRelease } from '../../platform/updater';
import { useAppStore } from '../store';
import { UpdateProgressTracker } from './progress';
import {
  checkForUpdates,
  downloadAndInstallUpdate,
  resetUpdateFlow,
  restartAfterUpdate,
  setUpdateFlowDeps,
} from './updateFlow';

const ui = () => useAppStore.getState().ui;
const toasts = () => ui().toasts.map(({ tone, title, description }) => ({ tone, title, description }));

function release(download: OfferedRelease['downloadAndInstall'] = async () => {}): OfferedRelease {
  return { available: true, version: '0.5.66', body: '## Fixes\n<img src=x onerror=alert(1)>', downloadAndInstall: download };
}

beforeEach(() => {
  installFakeHost('main');
  resetUpdateFlow();
  useAppStore.setState((s) => ({ ui: { ...s.ui, toasts: [], updateAvailable: null, updateDownloading: false, updateProgress: 0, updateReady: false, updateFailure: null } }));
});
afterEach(() => {
  setUpdateFlowDeps(null);
  removeFakeHost();
  vi.useRealTimers();
});

describe('the progress figure', () => {
  it.each<[string, DownloadEvent[], number[]]>([
    ['counts chunks against the announced length', [{ event: 'Started', data: { contentLength: 200 } }, { event: 'Progress', data: { chunkLength: 50 } }, { event: 'Progress', data: { chunkLength: 101 } }, { event: 'Finished' }], [0, 25, 76, 100]],
    ['shows 0 % until the end when no length is announced', [{ event: 'Started', data: {} }, { event: 'Progress', data: { chunkLength: 5000 } }, { event: 'Finished' }], [0, 0, 100]],
    ['never goes past 100 % when the announced length is too small', [{ event: 'Started', data: { contentLength: 10 } }, { event: 'Progress', data: { chunkLength: 8 } }, { event: 'Progress', data: { chunkLength: 30 } }], [0, 80, 100]],
  ])('%s', (_name, events, expected) => {
    const tracker = new UpdateProgressTracker();
    expect(events.map((event) => tracker.next(event))).toEqual(expected);
  });
});

describe('the check', () => {
  it('offers a newer release and says where to find it', async () => {
    setUpdateFlowDeps({ check: async () => release(), supportsSelfUpdate: async () => false });
    await checkForUpdates(false);
    expect(ui().updateAvailable).toEqual({ version: '0.5.66', notes: '## Fixes\n<img src=x onerror=alert(1)>', selfUpdateSupported: false });
    expect(toasts()).toEqual([{ tone: 'info', title: 'Update available', description: 'Version 0.5.66 is ready — see Settings > About.' }]);
  });

  it.each([
    [false, []],
    [true, [{ tone: 'success', title: "You're up to date", description: undefined }]],
  ])('with nothing newer, manual=%s tells %j', async (manual, expected) => {
    setUpdateFlowDeps({ check: async () => null, supportsSelfUpdate: async () => true });
    await checkForUpdates(manual);
    expect(ui().updateAvailable).toBeNull();
    expect(toasts()).toEqual(expected);
  });

  it.each([
    [false, []],
    [true, [{ tone: 'error', title: 'Could not check for updates', description: 'the update server could not be reached (Connection refused)' }]],
  ])('a failed check, manual=%s, tells %j', async (manual, expected) => {
    setUpdateFlowDeps({ check: async () => Promise.reject('the update server could not be reached (Connection refused)'), supportsSelfUpdate: async () => true });
    await checkForUpdates(manual);
    expect(toasts()).toEqual(expected);
  });

  it('does nothing outside the desktop program', async () => {
    removeFakeHost();
    const check = vi.fn(async () => release());
    setUpdateFlowDeps({ check, supportsSelfUpdate: async () => true });
    await checkForUpdates(true);
    expect(check).not.toHaveBeenCalled();
    expect(ui().updateAvailable).toBeNull();
    expect(toasts()).toEqual([]);
  });
});

describe('the download', () => {
  it('does nothing before a release is offered', async () => {
    await downloadAndInstallUpdate();
    expect(ui().updateDownloading).toBe(false);
  });

  it('stores every percentage, capped at 100, then is ready', async () => {
    const seen: number[] = [];
    const unsubscribe = useAppStore.subscribe((s) => seen.push(s.ui.updateProgress));
    setUpdateFlowDeps({
      supportsSelfUpdate: async () => true,
      check: async () =>
        release(async (onEvent) => {
          onEvent({ event: 'Started', data: { contentLength: 100 } });
          onEvent({ event: 'Progress', data: { chunkLength: 60 } });
          onEvent({ event: 'Progress', data: { chunkLength: 60 } });
          expect(ui().updateDownloading).toBe(true);
          onEvent({ event: 'Finished' });
        }),
    });
    await checkForUpdates(false);
    await downloadAndInstallUpdate();
    unsubscribe();
    expect(Math.max(...seen)).toBe(100);
    expect(seen).toContain(60);
    expect(ui().updateDownloading).toBe(false);
    expect(ui().updateReady).toBe(true);
  });

  it('a refused download says why in words, keeps the offer and the reason until the next try', async () => {
    const reason = 'Nothing was installed: the signature does not match the update package.';
    let attempt = 0;
    const download = async () => {
      attempt += 1;
      expect(ui().updateFailure).toBeNull();
      if (attempt === 1) throw reason;
    };
    setUpdateFlowDeps({ supportsSelfUpdate: async () => true, check: async () => release(download) });
    await checkForUpdates(false);
    useAppStore.setState((s) => ({ ui: { ...s.ui, toasts: [] } }));
    await downloadAndInstallUpdate();
    expect(toasts()).toEqual([{ tone: 'error', title: 'Update failed', description: reason }]);
    expect(ui().updateFailure).toBe(reason);
    expect(ui().updateReady).toBe(false);
    expect(ui().updateDownloading).toBe(false);
    expect(ui().updateAvailable?.version).toBe('0.5.66');

    await downloadAndInstallUpdate();
    expect(attempt).toBe(2);
    expect(ui().updateFailure).toBeNull();
    expect(ui().updateReady).toBe(true);
  });
});

describe('the restart', () => {
  function restartDeps(overrides: Partial<Parameters<typeof setUpdateFlowDeps>[0] & object> = {}) {
    const steps: string[] = [];
    setUpdateFlowDeps({
      saveDetachedWindows: async () => void steps.push('detached windows saved'),
      saveMainWindow: async () => (steps.push('main window saved'), { ok: true }),
      syncNow: async () => void steps.push('synchronised'),
      relaunch: async () => steps.push('relaunched'),
      ...overrides,
    });
    return steps;
  }

  it('saves every window, synchronises, then relaunches', async () => {
    const steps = restartDeps();
    await restartAfterUpdate();
    expect(steps).toEqual(['detached windows saved', 'main window saved', 'synchronised', 'relaunched']);
  });

  it('relaunches 5000 ms after the save when synchronisation hangs', async () => {
    vi.useFakeTimers();
    const steps = restartDeps({ syncNow: () => new Promise(() => {}) });
    const done = restartAfterUpdate();
    await vi.advanceTimersByTimeAsync(4999);
    expect(steps).toEqual(['detached windows saved', 'main window saved']);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(steps.at(-1)).toBe('relaunched');
  });

  it('does not restart when the save fails, and says so', async () => {
    const steps = restartDeps({ saveMainWindow: async () => ({ ok: false, error: 'the storage is full' }) });
    await restartAfterUpdate();
    expect(steps).not.toContain('relaunched');
    expect(toasts()).toEqual([{ tone: 'error', title: 'Not restarted: your latest changes could not be saved', description: 'the storage is full' }]);
  });
});
