import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { I18nProvider } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { resetUpdateFlow, setUpdateFlowDeps } from '../../../shell/update/updateFlow';
import { installFakeHost, removeFakeHost } from '../../../platform/testing/fakeNativeHost';
import { PageSettingsProvider } from '../pageSettings';
import { AboutSection } from './AboutSection';

type Offer = { version: string; notes: string; selfUpdateSupported: boolean };

/** Renders the section once the stored settings are read (the switch is enabled then). */
type UpdateState = Partial<{ updateDownloading: boolean; updateProgress: number; updateReady: boolean; updateFailure: string | null }>;

async function show(offer: Offer | null, state: UpdateState = {}) {
  useAppStore.setState((s) => ({
    ui: { ...s.ui, updateAvailable: offer, updateDownloading: false, updateProgress: 0, updateReady: false, updateFailure: null, ...state },
  }));
  const view = render(
    <I18nProvider initialLocale="en">
      <PageSettingsProvider>
        <AboutSection />
      </PageSettingsProvider>
    </I18nProvider>,
  );
  await waitFor(() => expect((screen.getByRole('switch', { name: 'Check for updates on startup' }) as HTMLButtonElement).disabled).toBe(false));
  return view;
}

const offer = (selfUpdateSupported = true): Offer => ({
  version: '0.5.66',
  notes: '## Faster saves\n<img src=x onerror="window.hit=1"><b>bold</b>',
  selfUpdateSupported,
});

afterEach(() => {
  cleanup();
  removeFakeHost();
  setUpdateFlowDeps(null);
  resetUpdateFlow();
});

describe('Settings > About', () => {
  it('shows the release notes as text, never as markup', async () => {
    const { container } = await show(offer());
    expect(screen.getByText('↑ Update available — v0.5.66')).toBeTruthy();
    const notes = screen.getByLabelText('Changelog');
    expect(notes.textContent).toBe('## Faster saves\n<img src=x onerror="window.hit=1"><b>bold</b>');
    expect(container.querySelector('img, b')).toBeNull();
  });

  it.each<[string, UpdateState, string]>([
    ['offered', {}, 'Download & install update'],
    ['downloading', { updateDownloading: true, updateProgress: 42 }, 'Downloading 42%'],
    ['downloading past its announced length', { updateDownloading: true, updateProgress: 130 }, 'Downloading 100%'],
    ['ready', { updateReady: true, updateDownloading: false }, 'Restart to apply update'],
  ])('%s: the one action is the right one', async (_name, state, label) => {
    await show(offer(), state);
    expect(screen.getByRole('button', { name: label })).toBeTruthy();
    for (const other of ['Download & install update', 'Restart to apply update'].filter((text) => text !== label))
      expect(screen.queryByRole('button', { name: other })).toBeNull();
  });

  it('keeps a refused download in view beside the offer, and not while the next try runs', async () => {
    const reason = 'Nothing was installed: the signature does not match the update package.';
    await show(offer(), { updateFailure: reason });
    expect(screen.getByRole('alert').textContent).toBe(`Update failed ${reason}`);
    expect(screen.getByRole('button', { name: 'Download & install update' })).toBeTruthy();
    cleanup();
    await show(offer(), { updateFailure: reason, updateDownloading: true, updateProgress: 3 });
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('where this copy cannot replace itself, offers only the download page and says why', async () => {
    await show(offer(false));
    const link = screen.getByRole('link', { name: 'Download new version' });
    expect(link.getAttribute('href')).toMatch(/\/download$/);
    expect(screen.getByText(/can't replace its own program file/)).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Download & install update' })).toBeNull();
  });

  it('reads "Checking..." while a manual check runs, then tells the outcome', async () => {
    installFakeHost('main');
    let finish: (value: null) => void = () => {};
    setUpdateFlowDeps({ check: () => new Promise((resolve) => (finish = resolve)), supportsSelfUpdate: async () => true });
    await show(null);
    fireEvent.click(screen.getByRole('button', { name: 'Check for updates' }));
    const busy = await screen.findByRole('button', { name: 'Checking...' });
    expect((busy as HTMLButtonElement).disabled).toBe(true);
    finish(null);
    await screen.findByRole('button', { name: 'Check for updates' });
    await waitFor(() => expect(useAppStore.getState().ui.toasts.some((t) => t.title === "You're up to date")).toBe(true));
  });
});
