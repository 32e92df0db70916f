import { fireEvent, screen } from '@testing-library/react';
import { renderInEnglish } from '../testRender';
import type { LocalChapter } from '../../../data/functions/types';
import { useAppStore } from '../../../shell/store';
import { StructureTree } from './StructureTree';
import type { StructureActions } from './useStructureActions';

const chapter: LocalChapter = { id: 'c1', projectId: 'p1', title: 'One', order: 0, updatedAt: '', actId: 'a1', status: 'draft' };

function renderTree(canEdit: boolean, acts = [{ id: 'a1', projectId: 'p1', label: 'Act I', order: 0 }, { id: 'a2', projectId: 'p1', label: 'Act II', order: 1 }]) {
  const { projects } = useAppStore.getState();
  projects.setActs(acts as never);
  projects.setChapters([chapter]);
  projects.setScenes([]);
  if (!useAppStore.getState().projects.expandedChapters.has('c1')) projects.toggleChapter('c1');
  const actions = { setChapterAct: vi.fn(), setChapterStatus: vi.fn() } as unknown as StructureActions;
  renderInEnglish(<StructureTree actions={actions} canEdit={canEdit} sceneMode onOpenScene={() => {}} />);
  return actions;
}

describe('the act and status of a chapter row', () => {
  it.each([
    ['another act', 'Act', 'a2', 'setChapterAct', ['c1', 'a2']],
    ['no act', 'Act', '', 'setChapterAct', ['c1', undefined]],
    ['approved', 'Status', 'approved', 'setChapterStatus', ['c1', 'approved']],
    ['in review', 'Status', 'in_review', 'setChapterStatus', ['c1', 'in_review']],
  ] as const)('choosing %s calls its action', (_name, label, value, action, args) => {
    const actions = renderTree(true);
    fireEvent.change(screen.getByLabelText(label), { target: { value } });
    expect(actions[action]).toHaveBeenCalledWith(...args);
  });

  it('shows the chapter\'s current act and status', () => {
    renderTree(true);
    expect((screen.getByLabelText('Act') as HTMLSelectElement).value).toBe('a1');
    expect((screen.getByLabelText('Status') as HTMLSelectElement).value).toBe('draft');
  });

  it('are locked while the writer may not edit', () => {
    renderTree(false);
    expect((screen.getByLabelText('Act') as HTMLSelectElement).disabled).toBe(true);
    expect((screen.getByLabelText('Status') as HTMLSelectElement).disabled).toBe(true);
  });

  it('offers no act choice in a project without acts', () => {
    renderTree(true, []);
    expect(screen.queryByLabelText('Act')).toBeNull();
    expect(screen.getByLabelText('Status')).toBeTruthy();
  });
});
