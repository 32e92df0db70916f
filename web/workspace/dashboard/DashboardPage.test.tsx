import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { I18nProvider, loadDictionary } from '@/i18n';
import { useAppStore } from '@/shell/store';
import * as data from './data';
import { DashboardPage } from './DashboardPage';

// One switch to make the n-th scene write fail, as a full storage would.
const failures = vi.hoisted(() => ({ sceneWritesLeft: Number.POSITIVE_INFINITY }));
vi.mock('./data', async (importOriginal) => {
  const real = await importOriginal<typeof import('./data')>();
  return {
    ...real,
    dbCreateScene: async (...args: Parameters<typeof real.dbCreateScene>) => {
      failures.sceneWritesLeft -= 1;
      if (failures.sceneWritesLeft < 0) throw new Error('QuotaExceededError');
      return real.dbCreateScene(...args);
    },
  };
});

function renderPage(locale = 'en') {
  return render(
    <I18nProvider initialLocale={locale}>
      <DashboardPage />
    </I18nProvider>,
  );
}

const store = () => useAppStore.getState();

async function openWizardAndFill(title: string, templateName: string | null) {
  // The page first shows what the store had, then the loaded list.
  await screen.findByText('Your library');
  fireEvent.click(screen.getByRole('button', { name: '+ New Novel' }));
  const dialog = await screen.findByRole('dialog');
  fireEvent.click(within(dialog).getByRole('button', { name: 'Next' }));
  fireEvent.change(within(dialog).getByPlaceholderText('Novel title'), { target: { value: title } });
  if (templateName) {
    fireEvent.click(within(dialog).getByRole('button', { name: 'Blank' }));
    fireEvent.click(within(dialog).getByRole('option', { name: new RegExp(templateName) }));
  }
  fireEvent.click(within(dialog).getByRole('button', { name: 'Next' }));
  return within(dialog).getByRole('button', { name: 'Create novel' });
}

async function projectNamed(title: string) {
  return (await data.dbGetProjects()).filter((p) => p.title === title);
}

beforeEach(() => {
  failures.sceneWritesLeft = Number.POSITIVE_INFINITY;
  act(() => {
    store().ui.setPage('dashboard');
    store().projects.setProjects([]);
  });
});
afterEach(cleanup);

describe('creating a project', () => {
  it('lays a three-act project out and opens the editor on "Hook"', async () => {
    renderPage();
    const create = await openWizardAndFill('Orchard Night', '3-Act Structure');
    fireEvent.click(create);
    fireEvent.click(create);

    await waitFor(() => expect(store().ui.currentPage).toBe('editor'));
    const [project] = await projectNamed('Orchard Night');
    expect(await projectNamed('Orchard Night')).toHaveLength(1);
    expect(await data.dbGetChapters(project.id)).toHaveLength(9);
    const scenes = await data.dbGetScenesByProject(project.id);
    expect(scenes).toHaveLength(15);
    expect(store().projects.activeProjectId).toBe(project.id);
    expect(scenes.find((s) => s.id === store().projects.activeSceneId)?.title).toBe('Hook');
    expect(store().ui.toasts.at(-1)).toMatchObject({ tone: 'success', title: 'Project created', description: 'Orchard Night' });
  });

  it('leaves nothing behind when a write fails half-way, and the button works again', async () => {
    failures.sceneWritesLeft = 6;
    renderPage();
    const create = await openWizardAndFill('Half Made', "Hero's Journey");
    fireEvent.click(create);

    await waitFor(() => expect(store().ui.toasts.at(-1)).toMatchObject({ tone: 'error', title: 'Could not create the project' }));
    expect(await projectNamed('Half Made')).toEqual([]);
    const orphanChapters = (await data.dbGetAllChapters()).filter((c) => c.title === 'Call to Adventure');
    expect(orphanChapters).toEqual([]);
    expect(store().projects.projects.some((p) => p.title === 'Half Made')).toBe(false);
    expect(store().ui.currentPage).toBe('dashboard');

    failures.sceneWritesLeft = Number.POSITIVE_INFINITY;
    await waitFor(() => expect((create as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(create);
    await waitFor(() => expect(store().ui.currentPage).toBe('editor'));
    expect(await projectNamed('Half Made')).toHaveLength(1);
  });

  it('never creates a project without a title', async () => {
    renderPage();
    await screen.findByText('Your library');
    fireEvent.click(screen.getByRole('button', { name: '+ New Novel' }));
    const dialog = await screen.findByRole('dialog');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Next' }));
    fireEvent.change(within(dialog).getByPlaceholderText('Novel title'), { target: { value: '   ' } });
    expect((within(dialog).getByRole('button', { name: 'Next' }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe('the library', () => {
  it('shows live words from the scenes, and deletes a project only after confirmation', async () => {
    const project = await data.dbCreateProject({ id: 'p-live', title: 'Live Count', genre: 'Fantasy', emoji: '', cover: 'url(https://x.example/a.png)', words: 0, chapters: 0, progress: 0, updatedAt: '', goal: 1000 });
    const chapter = await data.dbCreateChapter(project.id, 'One');
    const scene = await data.dbCreateScene(chapter.id, 'S', { order: 0 });
    const { dbSaveScene } = await import('@/data/functions/scenes');
    await dbSaveScene({ id: scene.id, title: 'S', wordCount: 250, updatedAt: '', content: '{}' });

    renderPage();
    const card = await waitFor(() => {
      const found = document.querySelector<HTMLElement>('[data-project-id="p-live"].qs-library-card');
      expect(found).not.toBeNull();
      return found!;
    });
    await waitFor(() => expect(within(card).getByTestId('card-meta').textContent).toBe('250 words · 1 ch'));
    expect(within(card).getByTestId('card-percent').textContent).toBe('25%');
    // A foreign cover is drawn as the default one.
    expect(card.querySelector<HTMLElement>('.qs-library-card__cover')!.style.background).toContain('--qs-cover-midnight');

    fireEvent.click(within(card).getByRole('button', { name: 'Project menu for Live Count' }));
    fireEvent.click(within(card).getByRole('menuitem', { name: '🗑 Delete' }));
    const confirmDialog = await screen.findByRole('dialog');
    fireEvent.click(within(confirmDialog).getByRole('button', { name: 'Cancel' }));
    expect(await projectNamed('Live Count')).toHaveLength(1);

    fireEvent.click(within(card).getByRole('button', { name: 'Project menu for Live Count' }));
    fireEvent.click(within(card).getByRole('menuitem', { name: '🗑 Delete' }));
    fireEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(store().ui.toasts.at(-1)).toMatchObject({ title: 'Project deleted' }));
    expect(await projectNamed('Live Count')).toEqual([]);
    expect(await data.dbGetScenesByProject('p-live')).toEqual([]);
  });

  it('edits a project: a genre of its own opens as "Other", an emptied emoji stays empty', async () => {
    await data.dbCreateProject({ id: 'p-edit', title: 'Old', genre: 'Solarpunk', emoji: '', cover: 'var(--qs-cover-sage)', words: 0, chapters: 0, progress: 0, updatedAt: '', goal: 50000 });
    renderPage();
    const card = await waitFor(() => {
      const found = document.querySelector<HTMLElement>('[data-project-id="p-edit"].qs-library-card');
      expect(found).not.toBeNull();
      return found!;
    });
    fireEvent.click(within(card).getByRole('button', { name: 'Project menu for Old' }));
    fireEvent.click(within(card).getByRole('menuitem', { name: '✏️ Edit' }));
    const dialog = await screen.findByRole('dialog', { name: 'Edit project' });
    expect(within(dialog).getByRole('button', { name: 'Other' }).getAttribute('aria-pressed')).toBe('true');
    expect((within(dialog).getByPlaceholderText('Enter custom genre') as HTMLInputElement).value).toBe('Solarpunk');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Next' }));
    fireEvent.change(within(dialog).getByPlaceholderText('Novel title'), { target: { value: '  New Title  ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Next' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Save' }));

    await waitFor(() => expect(store().ui.toasts.at(-1)).toMatchObject({ title: 'Project updated' }));
    const [stored] = (await data.dbGetProjects()).filter((p) => p.id === 'p-edit');
    expect(stored).toMatchObject({ title: 'New Title', genre: 'Solarpunk', emoji: '', cover: 'var(--qs-cover-sage)', goal: 50000 });
  });

  it('offers the empty state with a sample when there are no projects', async () => {
    const { dbDeleteProject, dbGetProjects } = data;
    for (const p of await dbGetProjects()) await dbDeleteProject(p.id);
    renderPage('ru');
    // The page waits for the Russian texts, a chunk of their own: wait for that load itself.
    await act(async () => {
      await loadDictionary('ru');
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Открыть пример романа' }));
    await waitFor(() => expect(store().ui.currentPage).toBe('editor'));
    const [sample] = await dbGetProjects();
    expect(sample.goal).toBe(80000);
    expect((await data.dbGetScenesByProject(sample.id)).map((s) => s.order)).toEqual([undefined, undefined, undefined]);
    expect(store().projects.activeSceneId).toBeNull();
  });
});
