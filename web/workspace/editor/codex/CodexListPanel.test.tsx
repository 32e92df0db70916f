import { fireEvent, screen } from '@testing-library/react';
import type { LocalCodexEntry } from '../../../data/functions';
import { renderInEnglish } from '../testRender';
import { CodexListPanel, groupCodexEntries } from './CodexListPanel';

const entry = (id: string, name: string, type: string, description = ''): LocalCodexEntry => ({
  id, projectId: 'p1', type, name, emoji: '', description, tags: [], aliases: [], fields: {}, linkedScenes: [],
});

describe('the codex tab', () => {
  it('groups by type, a missing type as "Other", groups sorted by name', () => {
    const groups = groupCodexEntries([entry('1', 'Kyiv', 'location'), entry('2', 'Anna', 'character'), entry('3', 'Odd', '')], (type) => type || 'Other');
    expect(groups.map((g) => [g.label, g.entries.map((e) => e.name)])).toEqual([
      ['character', ['Anna']],
      ['location', ['Kyiv']],
      ['Other', ['Odd']],
    ]);
  });

  it('keeps groups closed until clicked; an entry opens in the editor, titled by its description', () => {
    const onOpen = vi.fn();
    renderInEnglish(<CodexListPanel entries={[entry('c1', 'Anna', 'character', 'x'.repeat(100))]} activeEntryId={null} onOpen={onOpen} />);
    expect(screen.queryByText('Anna')).toBeNull();
    fireEvent.click(screen.getByText(/Characters/));
    const button = screen.getByText('Anna');
    expect(button.getAttribute('title')).toBe('x'.repeat(80));
    fireEvent.click(button);
    expect(onOpen).toHaveBeenCalledWith('c1');
  });

  it('says so when there are no entries', () => {
    renderInEnglish(<CodexListPanel entries={[]} activeEntryId={null} onOpen={() => {}} />);
    expect(screen.getByText('No entries yet. Add the first one.')).toBeTruthy();
  });
});
