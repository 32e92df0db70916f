import { fireEvent, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { useAppStore } from '../../../shell/store';
import { renderInEnglish } from '../../editor/testRender';
import { answersOf, memoryFromAnswers, WriterMemoryPanel } from './WriterMemoryPanel';

const STORED = `# Writer Memory — Book

## Voice & tone
Spare and cold.

## Canon rules
(not set yet)

## Themes
Grief and salt.
`;

function openProject() {
  const { projects } = useAppStore.getState();
  projects.setProjects([{ id: 'p1', title: 'Book', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '2026-01-01T00:00:00Z' }]);
  projects.setActiveProject('p1');
}

describe('the writer memory panel', () => {
  beforeEach(() => {
    localStorage.setItem('qs_writer_memory_p1', STORED);
    openProject();
  });

  it('shows the answers, "not set" ones as such, and the sections it does not edit as they are', async () => {
    renderInEnglish(<WriterMemoryPanel />);
    await screen.findByText('Spare and cold.');
    expect(screen.getAllByText('Not set yet — tap Edit to answer')).toHaveLength(6);
    expect(screen.getByText('Grief and salt.')).toBeTruthy();
  });

  it('saving the answers keeps the sections the panel does not edit', async () => {
    renderInEnglish(<WriterMemoryPanel />);
    await screen.findByText('Spare and cold.');
    fireEvent.click(screen.getByRole('button', { name: 'Edit answers' }));
    const fields = screen.getAllByPlaceholderText('Skip / leave empty');
    fireEvent.change(fields[1], { target: { value: '  Magic costs blood.  ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await screen.findByText('Memory saved.');
    const saved = localStorage.getItem('qs_writer_memory_p1')!;
    expect(saved).toContain('## Canon rules\nMagic costs blood.\n');
    expect(saved).toContain('## Voice & tone\nSpare and cold.\n');
    expect(saved.endsWith('## Themes\nGrief and salt.\n')).toBe(true);
    expect(localStorage.getItem('qs_writer_memory_ts_p1')).toMatch(/^\d{4}-/);
  });

  it('asks before a reset, then writes the empty scaffold', async () => {
    renderInEnglish(<WriterMemoryPanel />);
    await screen.findByText('Spare and cold.');
    fireEvent.click(screen.getByRole('button', { name: 'Reset memory' }));
    expect(screen.getByText('Clear all memory sections back to empty scaffold? This cannot be undone.')).toBeTruthy();
    fireEvent.click(screen.getAllByRole('button', { name: 'Reset memory' }).at(-1)!);
    await screen.findByText('Memory reset to empty scaffold.');
    await waitFor(() => expect(screen.getAllByText('Not set yet — tap Edit to answer')).toHaveLength(7));
    expect(localStorage.getItem('qs_writer_memory_p1')!.startsWith('# Writer Memory — Book\n\n## Voice & tone\n(not set yet)\n')).toBe(true);
  });

  it('without a project it asks for one', () => {
    useAppStore.getState().projects.setActiveProject(null);
    renderInEnglish(<WriterMemoryPanel />);
    expect(screen.getByText('Open a project first to view or edit writer memory.')).toBeTruthy();
  });
});

describe('answers and the memory text', () => {
  it('goes round trip with the seven answers first and the rest after', () => {
    const { answers, others } = answersOf(STORED);
    expect(answers['Canon rules']).toBe('');
    expect(others).toEqual([{ heading: 'Themes', body: 'Grief and salt.' }]);
    expect(memoryFromAnswers('Book', answers, others).split('\n## ').map((part) => part.split('\n')[0])).toEqual([
      '# Writer Memory — Book',
      'Voice & tone',
      'Canon rules',
      'Active plot threads',
      'Character focus',
      'Decisions with the author',
      'Current focus',
      'Things to avoid',
      'Themes',
    ]);
  });
});
