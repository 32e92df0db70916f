import { act, render, screen } from '@testing-library/react';
import { useAppStore } from '../store';

vi.mock('./pageModules', () => ({
  PAGE_MODULES: {
    dashboard: async () => ({ default: () => <p>dashboard page</p> }),
    editor: async () => ({ default: () => <p>editor page</p> }),
  },
}));

const { PageArea } = await import('./PageArea');

const setBootstrap = (state: 'loading' | 'ready') => act(() => useAppStore.getState().ui.setBootstrapState(state));

describe('the page area at start-up', () => {
  afterEach(() => {
    act(() => {
      useAppStore.getState().ui.setPage('dashboard');
      useAppStore.getState().ui.setBootstrapState('idle');
    });
  });

  it('holds a hidden editor back until ready, and keeps it through a retried bootstrap', async () => {
    setBootstrap('loading');
    render(<PageArea />);
    expect(await screen.findByText('dashboard page')).toBeTruthy();
    expect(document.querySelector('section#editor')).not.toBeNull();
    expect(screen.queryByText('editor page')).toBeNull();

    setBootstrap('ready');
    expect(await screen.findByText('editor page')).toBeTruthy();

    setBootstrap('loading');
    expect(screen.getByText('editor page')).toBeTruthy();
  });

  it('loads the editor at once when it is the page shown', async () => {
    act(() => useAppStore.getState().ui.setPage('editor'));
    setBootstrap('loading');
    render(<PageArea />);
    expect(await screen.findByText('editor page')).toBeTruthy();
  });
});
