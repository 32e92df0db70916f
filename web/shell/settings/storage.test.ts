import { installFakeHost, removeFakeHost, type FakeHost } from '../../platform/testing/fakeNativeHost';
import { defaultAppSettings } from './defaults';
import { queueAppSettingsSave } from './queue';
import {
  APP_SETTINGS_FILE,
  APP_SETTINGS_FILE_STALE_KEY,
  APP_SETTINGS_MIRROR_KEY,
  loadAppSettings,
  saveAppSettings,
} from './storage';

afterEach(() => {
  removeFakeHost();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('loading', () => {
  it('takes the file first, then the mirror, then the defaults', async () => {
    localStorage.setItem(APP_SETTINGS_MIRROR_KEY, JSON.stringify({ penName: 'mirror' }));
    expect((await loadAppSettings()).penName).toBe('mirror'); // plain browser: no file

    const host = installFakeHost();
    host.files.set(APP_SETTINGS_FILE, JSON.stringify({ penName: 'file' }));
    expect((await loadAppSettings()).penName).toBe('file');

    host.files.set(APP_SETTINGS_FILE, '{broken');
    expect((await loadAppSettings()).penName).toBe('mirror');

    localStorage.clear();
    expect(await loadAppSettings()).toEqual(defaultAppSettings());
  });

  it('prefers the mirror while the file is known to hold an older save', async () => {
    const host = installFakeHost();
    host.files.set(APP_SETTINGS_FILE, JSON.stringify({ dailyGoal: 100 }));
    host.failing.set('write_text_file', 'disk full');
    await saveAppSettings({ dailyGoal: 2500 });
    expect(localStorage.getItem(APP_SETTINGS_FILE_STALE_KEY)).not.toBeNull();
    expect((await loadAppSettings()).dailyGoal).toBe(2500);

    host.failing.clear();
    await saveAppSettings({ penName: 'A' });
    expect(localStorage.getItem(APP_SETTINGS_FILE_STALE_KEY)).toBeNull();
    expect(JSON.parse(host.files.get(APP_SETTINGS_FILE)!)).toMatchObject({ dailyGoal: 2500, penName: 'A' });
  });
});

describe('saving', () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost();
  });

  it('writes the whole normalised object, two-space indented, to the file and the mirror', async () => {
    const statuses: string[] = [];
    await saveAppSettings({ dailyGoal: 750, theme: 'nonsense' }, (s) => statuses.push(s));
    const text = host.files.get(APP_SETTINGS_FILE)!;
    expect(text).toBe(JSON.stringify({ ...defaultAppSettings(), dailyGoal: 750 }, null, 2));
    expect(localStorage.getItem(APP_SETTINGS_MIRROR_KEY)).toBe(text);
    expect(statuses).toEqual(['saving', 'saved']);
  });

  it('writes copy keys only for the keys the patch carries, the theme normalised', async () => {
    await saveAppSettings({ penName: 'x' });
    expect(localStorage.getItem('quillstead:locale')).toBeNull();
    await saveAppSettings({ locale: 'ar', theme: 'bogus', canvasEdgeType: 'bezier' });
    expect(localStorage.getItem('quillstead:locale')).toBe('ar');
    expect(localStorage.getItem('quillstead:theme')).toBe('literary-dark');
    expect(localStorage.getItem('quillstead:canvasEdgeType')).toBe('bezier');
  });

  it('merges over what is stored, replacing nested values whole', async () => {
    await saveAppSettings({ detachedPages: { codex: true, planning: true, canvas: false, comments: false }, penName: 'P' });
    const saved = await saveAppSettings({ detachedPages: { codex: false, planning: false, canvas: true, comments: false } });
    expect(saved.penName).toBe('P');
    expect(saved.detachedPages).toEqual({ codex: false, planning: false, canvas: true, comments: false });
  });

  it('reports "error" and rethrows when no copy could be written at all', async () => {
    host.failing.set('write_text_file', 'denied');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const statuses: string[] = [];
    await expect(saveAppSettings({ penName: 'lost' }, (s) => statuses.push(s))).rejects.toThrow(/could not be written/);
    expect(statuses).toEqual(['saving', 'error']);
  });

  it('keeps both keys when two saves of different keys overlap', async () => {
    await Promise.all([saveAppSettings({ penName: 'N' }), saveAppSettings({ dailyGoal: 42 })]);
    expect(await loadAppSettings()).toMatchObject({ penName: 'N', dailyGoal: 42 });
  });
});

describe('queueAppSettingsSave', () => {
  it('folds calls within 300 ms into one write; each callback hears saving and saved once', async () => {
    vi.useFakeTimers();
    const host = installFakeHost();
    const a = vi.fn();
    const b = vi.fn();
    await queueAppSettingsSave({ penName: 'one' }, a);
    await vi.advanceTimersByTimeAsync(200);
    await queueAppSettingsSave({ dailyGoal: 3 }, b);
    await queueAppSettingsSave({ penName: 'two' }, a);
    await vi.advanceTimersByTimeAsync(299);
    expect(host.calls.filter((c) => c.operation === 'write_text_file')).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    await vi.runAllTimersAsync();
    expect(host.calls.filter((c) => c.operation === 'write_text_file')).toHaveLength(1);
    expect(JSON.parse(host.files.get(APP_SETTINGS_FILE)!)).toMatchObject({ penName: 'two', dailyGoal: 3 });
    expect(a.mock.calls).toEqual([['saving'], ['saved']]);
    expect(b.mock.calls).toEqual([['saving'], ['saved']]);
  });
});
