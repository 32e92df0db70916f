import { act, renderHook, waitFor } from '@testing-library/react';
import type { LocalCodexEntry } from '../../../data/functions';
import { useAppStore } from '../../../shell/store';

const stored: { list: LocalCodexEntry[] } = { list: [] };
const reads: string[] = [];
vi.mock('../../../data/functions', () => ({
  dbGetCodexEntries: async (projectId: string) => {
    reads.push(projectId);
    // A fresh copy each time, as a read from the store gives.
    return JSON.parse(JSON.stringify(stored.list)) as LocalCodexEntry[];
  },
}));

const { useCodexEntries } = await import('./useCodexEntries');

const entry = (id: string, name: string): LocalCodexEntry => ({
  id, projectId: 'p1', type: 'character', name, emoji: '', description: '', tags: [], aliases: [], fields: {}, linkedScenes: [],
});

describe('the editor’s codex entries', () => {
  beforeEach(() => {
    reads.length = 0;
    stored.list = [entry('c1', 'Mira')];
    act(() => {
      useAppStore.setState((s) => ({ projects: { ...s.projects, activeProjectId: 'p1' }, ui: { ...s.ui, currentPage: 'editor' } }));
    });
  });

  it('draws nothing when the writer leaves the editor, reads again on return, and keeps the list when nothing changed', async () => {
    let renders = 0;
    const { result } = renderHook(() => {
      renders += 1;
      return useCodexEntries();
    });
    await waitFor(() => expect(result.current.entries.map((e) => e.name)).toEqual(['Mira']));
    const first = result.current.entries;
    const drawn = renders;

    act(() => useAppStore.getState().ui.setPage('analytics'));
    act(() => useAppStore.getState().ui.setPage('codex'));
    expect(renders).toBe(drawn);
    expect(reads).toEqual(['p1']);

    act(() => useAppStore.getState().ui.setPage('editor'));
    await waitFor(() => expect(reads).toEqual(['p1', 'p1']));
    await act(async () => {});
    expect(result.current.entries).toBe(first); // the same entries: the marks are not worked out again

    stored.list = [entry('c1', 'Mira Vale')];
    act(() => useAppStore.getState().ui.setPage('dashboard'));
    act(() => useAppStore.getState().ui.setPage('editor'));
    await waitFor(() => expect(result.current.entries.map((e) => e.name)).toEqual(['Mira Vale']));
  });
});
