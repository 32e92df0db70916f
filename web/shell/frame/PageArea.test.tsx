import { forgetWindowState } from '@/platform/windowState';
import { act, render, screen, waitFor } from '@testing-library/react';
import { useAppStore } from '../store';

// Each page's code resolves when the test says so.
type Gate = { open(): void; fail(error: Error): void; promise: Promise<void> };
const gates = new Map<string, Gate>();
function gateFor(name: string): Gate {
  let gate = gates.get(name);
  if (!gate) {
    const parts: Partial<Gate> = {};
    parts.promise = new Promise<void>((resolve, reject) => {
      parts.open = resolve;
      parts.fail = reject;
    });
    gate = parts as Gate;
    gates.set(name, gate);
  }
  return gate;
}
const loads: string[] = [];
const renders = new Map<string, number>();
const page = (name: string) => async () => {
  loads.push(name);
  await gateFor(name).promise;
  return {
    default: () => {
      renders.set(name, (renders.get(name) ?? 0) + 1);
      return <p>{name} page</p>;
    },
  };
};

vi.mock('./pageModules', () => ({
  PAGE_MODULES: { dashboard: page('dashboard'), editor: page('editor') },
}));

const { PageArea } = await import('./PageArea');

const setBootstrap = (state: 'loading' | 'ready') => act(() => useAppStore.getState().ui.setBootstrapState(state));
const openGate = (name: string) => act(async () => gateFor(name).open());

describe('the page area at start-up', () => {
  beforeEach(() => {
    gates.clear();
    loads.length = 0;
    forgetWindowState('loaded pages');
  });
  afterEach(() => {
    act(() => {
      useAppStore.getState().ui.setPage('dashboard');
      useAppStore.getState().ui.setBootstrapState('idle');
    });
  });

  it('renders no page before ready, loads only the shown one meanwhile, and shows it at ready in the same pass', async () => {
    performance.clearMarks('qs:first-page');
    setBootstrap('loading');
    render(<PageArea />);
    await openGate('dashboard');
    expect(loads).toEqual(['dashboard']); // the hidden editor's code waits
    expect(document.querySelector('section#dashboard')).not.toBeNull();
    expect(document.querySelector('section#editor')).not.toBeNull();
    expect(screen.queryByText('dashboard page')).toBeNull();

    setBootstrap('ready');
    expect(screen.getByText('dashboard page')).toBeTruthy(); // no wait: its code was here
    // The editor's code is read only once the first page has been painted.
    expect(loads).toEqual(['dashboard']);
    expect(performance.getEntriesByName('qs:first-page')).toHaveLength(0);
    await waitFor(() => expect(loads).toEqual(['dashboard', 'editor']));
    expect(performance.getEntriesByName('qs:first-page')).toHaveLength(1);
    await openGate('editor');
    expect(screen.getByText('editor page')).toBeTruthy();

    setBootstrap('loading'); // a retried bootstrap takes nothing away
    expect(screen.getByText('editor page')).toBeTruthy();
    expect(screen.getByText('dashboard page')).toBeTruthy();
  });

  it('shows a page whose code arrives after ready as soon as it arrives', async () => {
    act(() => useAppStore.getState().ui.setPage('editor'));
    setBootstrap('loading');
    render(<PageArea />);
    expect(loads).toEqual(['editor']); // the hidden dashboard's code waits for ready
    setBootstrap('ready');
    expect(screen.queryByText('editor page')).toBeNull();
    await openGate('editor');
    expect(screen.getByText('editor page')).toBeTruthy();
  });

  it('brings a page to the front and sends the other back without drawing either again', async () => {
    setBootstrap('ready');
    render(<PageArea />);
    await openGate('dashboard');
    await openGate('editor');
    const before = new Map(renders);
    act(() => useAppStore.getState().ui.setPage('editor'));
    act(() => useAppStore.getState().ui.setPage('dashboard'));
    act(() => useAppStore.getState().ui.setPage('editor'));
    expect(document.querySelector('section#editor')?.classList.contains('is-active')).toBe(true);
    expect(document.querySelector<HTMLElement>('section#dashboard')?.hidden).toBe(true);
    expect(renders).toEqual(before);
  });

  it('hands a page whose code failed to load to its error boundary', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    setBootstrap('ready');
    render(<PageArea />);
    await act(async () => gateFor('dashboard').fail(new Error('chunk missing')));
    expect(document.querySelector('section#dashboard')?.textContent).not.toContain('dashboard page');
    expect(document.querySelector('section#dashboard')?.textContent ?? '').not.toBe('');
    // A first page that failed is still what the window shows: the others load after it.
    await waitFor(() => expect(loads).toEqual(['dashboard', 'editor']));
    vi.restoreAllMocks();
  });
});
