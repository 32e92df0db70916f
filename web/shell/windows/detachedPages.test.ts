import { installFakeHost, removeFakeHost, type FakeHost } from '../../platform/testing/fakeNativeHost';
import { APP_SETTINGS_FILE, loadAppSettings, saveAppSettings } from '../settings';
import { useAppStore } from '../store';
import { reopenDetachedWindows } from '../boot/detachedReopen';
import { detachAiPanel, detachPage, pageForLabel, reattachAiPanel, reattachPage, saveDetachedFlag, saveDetachedWindowsBeforeRestart } from './detachedPages';

const ui = () => useAppStore.getState().ui;
const stored = async () => (await loadAppSettings()).detachedPages;

beforeEach(() => {
  for (const page of ['codex', 'planning', 'canvas', 'comments'] as const) ui().setDetachedPage(page, false);
  ui().setRightPanelDetached(false);
});
afterEach(() => removeFakeHost());

describe('labels', () => {
  it.each([
    ['detached-codex', 'codex'],
    ['detached-comments', 'comments'],
    ['detached-ai-panel', null],
    ['detached-other', null],
    ['main', null],
  ])('%s belongs to %s', (label, page) => expect(pageForLabel(label)).toBe(page));
});

describe('the detached flags in the settings', () => {
  it('change only the page they are about, as stored at the moment of the write', async () => {
    installFakeHost();
    // Another window detached the canvas after this window had read the settings.
    await saveAppSettings({ detachedPages: { codex: true, planning: true, canvas: false, comments: false } });
    await saveAppSettings((current) => ({ detachedPages: { ...current.detachedPages, canvas: true } }));
    await saveDetachedFlag('planning', false);
    expect(await stored()).toEqual({ codex: true, planning: false, canvas: true, comments: false });
  });
});

describe('from the main window', () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost('main');
  });

  it('detaching opens the window, then marks the page and tells the other windows', async () => {
    await detachPage('planning');
    expect(host.invoked).toEqual([{ command: 'open_detached_window', args: { label: 'detached-planning', route: '/' } }]);
    expect(ui().detachedPages.planning).toBe(true);
    expect(host.emitted).toEqual([{ event: 'xwin:detached-page-state', payload: { page: 'planning', detached: true }, target: undefined }]);
    await vi.waitFor(async () => expect((await stored()).planning).toBe(true));
  });

  it('a window built by a racing request counts as opened; any other failure changes nothing', async () => {
    host.commands.set('open_detached_window', () => Promise.reject('failed to open detached window: a window labelled detached-codex already exists'));
    await detachPage('codex');
    expect(ui().detachedPages.codex).toBe(true);

    host.commands.set('open_detached_window', () => Promise.reject('failed to open detached window: no display'));
    await expect(detachPage('canvas')).rejects.toBe('failed to open detached window: no display');
    expect(ui().detachedPages.canvas).toBe(false);
    expect(host.emitted.filter((e) => (e.payload as { page: string }).page === 'canvas')).toEqual([]);
  });

  it('bringing a page back asks its window to close, which lets the page save first', async () => {
    ui().setDetachedPage('codex', true);
    await reattachPage('codex');
    expect(ui().detachedPages.codex).toBe(false);
    expect(host.emitted.map((e) => e.payload)).toEqual([{ page: 'codex', detached: false }]);
    expect(host.invoked).toEqual([{ command: 'close_detached_window', args: { label: 'detached-codex' } }]);
  });

  it('the AI panel is brought back once, however many windows ask', async () => {
    await detachAiPanel();
    expect(ui().rightPanelDetached).toBe(true);
    await Promise.all([reattachAiPanel(), reattachAiPanel()]);
    await reattachAiPanel();
    expect(ui().rightPanelDetached).toBe(false);
    expect(host.invoked.map((c) => c.command)).toEqual(['open_detached_window', 'close_detached_window']);
  });

  it('reopens what was detached at the last close, the AI panel first', async () => {
    host.files.set(APP_SETTINGS_FILE, '{}');
    await reopenDetachedWindows({ rightPanelDetached: true, detachedPages: { codex: false, planning: true, canvas: true, comments: false } });
    expect(host.invoked.map((c) => c.args.label)).toEqual(['detached-ai-panel', 'detached-planning', 'detached-canvas']);
    expect(ui().detachedPages).toEqual({ codex: false, planning: true, canvas: true, comments: false });
  });
});

describe('outside the desktop program', () => {
  it('nothing is opened, reopened or announced', async () => {
    await detachPage('codex');
    await reopenDetachedWindows({ rightPanelDetached: true, detachedPages: { codex: true, planning: true, canvas: true, comments: true } });
    expect(ui().detachedPages).toEqual({ codex: false, planning: false, canvas: false, comments: false });
    expect(ui().rightPanelDetached).toBe(false);
  });
});

describe('before a restart for an update', () => {
  it('each detached window saves and closes first, and opens again after the restart', async () => {
    const host = installFakeHost('main');
    ui().setDetachedPage('codex', true);
    ui().setDetachedPage('canvas', true);
    ui().setRightPanelDetached(true);
    // Each page window, asked to close, saves, clears its flag and says so.
    host.commands.set('close_detached_window', ({ label }) => {
      const page = pageForLabel(String(label));
      if (page)
        void saveDetachedFlag(page, false).then(() => host.deliver('xwin:detached-page-state', { page, detached: false }));
      return null;
    });
    const waits: number[] = [];
    await saveDetachedWindowsBeforeRestart(async (ms) => {
      waits.push(ms);
      return new Promise(() => {});
    });
    expect(host.invoked.map((c) => c.args.label).sort()).toEqual(['detached-ai-panel', 'detached-canvas', 'detached-codex']);
    const settings = await loadAppSettings();
    expect(settings.detachedPages).toEqual({ codex: true, planning: false, canvas: true, comments: false });
    expect(settings.rightPanelDetached).toBe(true);
  });

  it('waits no longer than a window has before it is destroyed', async () => {
    const host = installFakeHost('main');
    ui().setDetachedPage('planning', true);
    const waits: number[] = [];
    await saveDetachedWindowsBeforeRestart(async (ms) => void waits.push(ms)); // the window never answers
    expect(waits).toEqual([1700]);
    expect(host.invoked).toEqual([{ command: 'close_detached_window', args: { label: 'detached-planning' } }]);
    expect((await stored()).planning).toBe(true);
  });
});

describe('the main window, before its editor has loaded', () => {
  it('takes the AI panel back when the panel window hands it back', async () => {
    const { renderHook } = await import('@testing-library/react');
    const { useDetachedPageSync } = await import('./detachedPages');
    const host = installFakeHost('main');
    ui().setRightPanelDetached(true);
    renderHook(() => useDetachedPageSync());
    await vi.waitFor(() => {
      host.deliver('xwin:panel-intent', { type: 'reattach' });
      expect(ui().rightPanelDetached).toBe(false);
    });
    await vi.waitFor(async () => expect((await loadAppSettings()).rightPanelDetached).toBe(false));
  });
});
