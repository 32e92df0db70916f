// The data section as the writer uses it: choosing chapters, what each answer
// of the save dialog shows, and an import from its preview to the new project.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { dbCreateChapter, dbCreateProject, dbCreateScene, dbGetProjects, dbSaveScene } from '../../../data/functions';
import { startFreshWindow } from '../../../data/testing/freshWindow';
import { SaveFailedError, saveBlobWithDialog } from '../../../platform/saveFile';
import { useAppStore } from '../../../shell/store';
import { renderInEnglish } from '../../editor/testRender';
import { para, sceneJson } from '../testFixtures';
import { ManuscriptDataSection } from './ManuscriptDataSection';

vi.mock('../../../platform/saveFile', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../../platform/saveFile')>()),
  saveBlobWithDialog: vi.fn(),
  downloadBlob: vi.fn(),
}));

const toasts = () => useAppStore.getState().ui.toasts.map((t) => [t.tone, t.title, t.description ?? '']);

async function openBook() {
  const book = { id: 'bk', title: 'Salt: A Tale', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '2026-01-01T00:00:00Z' };
  await dbCreateProject(book);
  for (const [title, scenes] of [['One', ['Dawn', 'Noon']], ['Two', ['Dusk']]] as const) {
    const chapter = await dbCreateChapter('bk', title);
    for (const [order, name] of scenes.entries()) {
      const scene = await dbCreateScene(chapter.id, name, { order });
      await dbSaveScene({ id: scene.id, title: name, wordCount: 2, updatedAt: '', content: sceneJson(para(`${name} text.`)) });
    }
  }
  act(() => {
    useAppStore.getState().projects.addProject(book);
    useAppStore.setState((s) => ({ projects: { ...s.projects, activeProjectId: 'bk' } }));
  });
}

async function chooseFormat(button: string) {
  fireEvent.click(screen.getByRole('button', { name: button }));
  return screen.findByRole('dialog');
}

beforeEach(async () => {
  startFreshWindow();
  vi.mocked(saveBlobWithDialog).mockReset();
  act(() => useAppStore.setState((s) => ({ ui: { ...s.ui, toasts: [] } })));
  await openBook();
});

describe('the export options', () => {
  it('refuses an export with every chapter unchecked and stays open', async () => {
    renderInEnglish(<ManuscriptDataSection />);
    const dialog = await chooseFormat('Export .txt');
    expect(within(dialog).getByText('Export Options — TXT')).toBeTruthy();
    fireEvent.click(within(dialog).getByLabelText('One (2 scenes)'));
    fireEvent.click(within(dialog).getByLabelText('Two (1 scenes)'));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Export TXT' }));
    expect(toasts()).toEqual([['error', 'No chapters selected', '']]);
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(saveBlobWithDialog).not.toHaveBeenCalled();
  });

  it('exports only the chosen scenes, named after the title, and says so once saved', async () => {
    vi.mocked(saveBlobWithDialog).mockResolvedValue({ status: 'saved', fileName: 'Salt- A Tale.txt' });
    renderInEnglish(<ManuscriptDataSection />);
    const dialog = await chooseFormat('Export .txt');
    fireEvent.click(within(dialog).getByLabelText('Noon'));
    fireEvent.click(within(dialog).getByLabelText('Two (1 scenes)'));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Export TXT' }));
    await waitFor(() => expect(toasts()).toEqual([['success', 'Export .txt', 'Saved as Salt- A Tale.txt']]));
    const [blob, name, extensions] = vi.mocked(saveBlobWithDialog).mock.calls[0];
    expect([name, extensions]).toEqual(['Salt- A Tale.txt', ['txt']]);
    expect(await blob.text()).toBe('# Salt: A Tale\n\n## One\n\n### Dawn\n\nDawn text.');
  });

  it.each([
    ['a cancelled dialog shows nothing', { status: 'cancelled' as const }, []],
    ['a failed write says so and offers the download', new SaveFailedError('could not save x: disk full'), [['error', 'Export failed', 'The file could not be saved: could not save x: disk full']]],
  ])('%s', async (_, answer, expected) => {
    if (answer instanceof Error) vi.mocked(saveBlobWithDialog).mockRejectedValue(answer);
    else vi.mocked(saveBlobWithDialog).mockResolvedValue(answer);
    renderInEnglish(<ManuscriptDataSection />);
    fireEvent.click(within(await chooseFormat('Export .docx')).getByRole('button', { name: 'Export DOCX' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Export .docx' }).hasAttribute('disabled')).toBe(false));
    expect(toasts()).toEqual(expected);
    const toast = useAppStore.getState().ui.toasts[0];
    if (answer instanceof Error) expect(toast.action?.label).toBe('Download instead');
  });
});

describe('an import', () => {
  it('shows the preview, then makes the project', async () => {
    renderInEnglish(<ManuscriptDataSection />);
    const file = new File(['# Harbour\n## One\n### A\nText.\n### B\nMore.\n## Two\nEnd.'], 'harbour.md');
    fireEvent.change(screen.getByTestId('qs-io-import-file'), { target: { files: [file] } });
    const dialog = await screen.findByRole('dialog', { name: 'Import Preview' });
    const figures = [...dialog.querySelectorAll('dl > div')].map((row) => row.textContent);
    expect(figures).toEqual(['TitleHarbour', 'Formatmarkdown', 'Chapters2', 'Scenes3']);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Import' }));
    await waitFor(() => expect(toasts()).toEqual([['success', 'Imported "Harbour"', '2 chapters, 3 scenes']]));
    expect((await dbGetProjects()).some((p) => p.title === 'Harbour')).toBe(true);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('a file it cannot read is named in the notice', async () => {
    renderInEnglish(<ManuscriptDataSection />);
    fireEvent.change(screen.getByTestId('qs-io-import-file'), { target: { files: [new File(['{"a":1}'], 'x.json')] } });
    await waitFor(() => expect(toasts()).toEqual([['error', 'Import failed', 'Not a Quillstead backup (missing projects array)']]));
  });
});
