import { fireEvent, render, screen } from '@testing-library/react';
import { LeftPanes } from './LeftPanes';

const panes = () => Array.from(document.querySelectorAll<HTMLElement>('.editor-left-pane')).map((el) => el.style.flexGrow);

describe('the stacked left panes', () => {
  beforeEach(() => localStorage.clear());

  it('start in equal shares, move by 2 % per arrow key and store the split for the open tabs', () => {
    render(<LeftPanes tabs={['structure', 'codex']} dividerLabel="Drag to resize panels" renderTab={(tab) => tab} />);
    expect(panes()).toEqual(['50', '50']);
    const divider = screen.getByRole('separator', { name: 'Drag to resize panels' });
    fireEvent.keyDown(divider, { key: 'ArrowDown' });
    fireEvent.keyDown(divider, { key: 'ArrowDown' });
    expect(panes()).toEqual(['54', '46']);
    expect(localStorage.getItem('editorLeftSplit:structure,codex')).toBe('[54,46]');
  });

  it('use the split stored for exactly these tabs', () => {
    localStorage.setItem('editorLeftSplit:structure,acts,codex', '[20,30,50]');
    render(<LeftPanes tabs={['structure', 'acts', 'codex']} dividerLabel="d" renderTab={(tab) => tab} />);
    expect(panes()).toEqual(['20', '30', '50']);
    expect(screen.getAllByRole('separator')).toHaveLength(2);
  });
});
