import { cleanup, fireEvent, waitFor } from '@testing-library/react';
import { renderInEnglish } from '../testRender';
import type { LocalChapter } from '../../../data/functions/types';
import { useAppStore } from '../../../shell/store';
import { GROUPED_KEY, StructureTree } from './StructureTree';
import type { StructureActions } from './useStructureActions';
import { SKIP_FROM_CHAPTERS } from './useOffscreenChapters';

const chapters = (count: number): LocalChapter[] =>
  Array.from({ length: count }, (_, i) => ({ id: `c${i}`, projectId: 'p1', title: `Chapter ${i + 1}`, order: i, updatedAt: '', actId: i % 2 ? 'a2' : 'a1', status: 'draft' }));
const acts = [
  { id: 'a1', projectId: 'p1', label: 'Act I', order: 0 },
  { id: 'a2', projectId: 'p1', label: 'Act II', order: 1 },
];

function renderTree(count: number, grouped: boolean) {
  localStorage.setItem(GROUPED_KEY, String(grouped));
  const { projects } = useAppStore.getState();
  projects.setActs(acts as never);
  projects.setChapters(chapters(count));
  projects.setScenes([]);
  renderInEnglish(<StructureTree actions={{} as StructureActions} canEdit sceneMode onOpenScene={() => {}} />);
}

/** The elements whose children are chapters, and whether their chapters off screen may be skipped. */
const holders = () =>
  [...document.querySelectorAll('[data-offscreen-blocks]')].map((el) => [el.className, el.getAttribute('data-skip-offscreen') === 'true']);

describe('a long structure tree', () => {
  afterEach(() => {
    cleanup();
    localStorage.removeItem(GROUPED_KEY);
  });

  it.each([
    ['a short flat tree is laid out whole', SKIP_FROM_CHAPTERS - 1, false, [['structure-tree-body', false]]],
    ['a long flat tree skips its chapters off screen', SKIP_FROM_CHAPTERS, false, [['structure-tree-body', true]]],
    ['a long tree grouped by act skips the chapters of each act', SKIP_FROM_CHAPTERS, true, [['structure-group', true], ['structure-group', true]]],
    ['a short tree grouped by act is laid out whole', 4, true, [['structure-group', false], ['structure-group', false]]],
  ] as const)('%s', (_name, count, grouped, expected) => {
    renderTree(count, grouped);
    expect(holders()).toEqual(expected);
    // Every chapter is a direct child of an element whose rule keeps its size.
    const rows = [...document.querySelectorAll('.structure-chapter')];
    expect(rows).toHaveLength(count);
    expect(rows.every((row) => row.parentElement?.hasAttribute('data-offscreen-blocks'))).toBe(true);
  });

  it('leaves no style rule behind when the tree goes away', () => {
    renderTree(SKIP_FROM_CHAPTERS, false);
    expect(document.querySelectorAll('style[data-owner="offscreen-blocks"]').length).toBeGreaterThan(0);
    cleanup();
    expect(document.querySelectorAll('style[data-owner="offscreen-blocks"]')).toHaveLength(0);
  });
});

describe('dragging in a long structure tree', () => {
  afterEach(() => cleanup());

  it('lays every chapter out while a row is dragged, so the row is never clipped by its chapter', async () => {
    renderTree(SKIP_FROM_CHAPTERS, false);
    const body = document.querySelector('.structure-tree-body')!;
    const row = document.querySelector<HTMLElement>('.structure-chapter')!;
    expect(body.getAttribute('data-skip-offscreen')).toBe('true');
    fireEvent.pointerDown(row, { button: 0, isPrimary: true, clientX: 10, clientY: 10 });
    fireEvent.pointerMove(document, { clientX: 10, clientY: 40 });
    await waitFor(() => expect(body.hasAttribute('data-skip-offscreen')).toBe(false));
    fireEvent.pointerUp(document, { clientX: 10, clientY: 40 });
    await waitFor(() => expect(body.getAttribute('data-skip-offscreen')).toBe('true'));
  });
});
