import { forgetWindowState } from '@/platform/windowState';
import { act, cleanup, configure, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import * as db from '@/data/functions';
import { startFreshWindow } from '@/data/testing/freshWindow';
import type { PersistenceEngine } from '@/data/persistence';
import { I18nProvider } from '@/i18n';
import { useAppStore } from '@/shell/store';
import { appointmentInput } from './model/appointmentForm';
import { Planning, viewAfterKey } from './Planning';

// The page loads its data and drag library before it shows: on a machine
// busy with other suites that can take seconds, which is no failure.
configure({ asyncUtilTimeout: 15000 });
vi.setConfig({ testTimeout: 30000 });

let engine: PersistenceEngine;
const store = () => useAppStore.getState();

async function project(withChapter: boolean) {
  const p = await db.dbCreateProject({ id: 'p1', title: 'Book', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '' });
  let first = null;
  if (withChapter) {
    const chapter = await db.dbCreateChapter(p.id, 'One');
    first = await db.dbCreateScene(chapter.id, 'Harbour at dawn', { status: 'idea' });
    await db.dbCreateScene(chapter.id, 'The letter', { status: 'draft' });
  }
  act(() => {
    store().projects.setProjects([p]);
    store().projects.setActiveProject(p.id);
    store().ui.setPage('planning');
  });
  return first;
}

function renderPage() {
  return render(
    <I18nProvider initialLocale="en">
      <Planning />
    </I18nProvider>,
  );
}

const storedScene = async (id: string) => (await db.dbGetScenesByProject('p1')).find((s) => s.id === id);
const toastTitles = () => store().ui.toasts.map((t) => t.title);

beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  localStorage.setItem('qs_crdt_sync', '0');
  forgetWindowState('crdt store', 'kept crdt docs');
  engine = startFreshWindow();
  act(() => {
    for (const toast of store().ui.toasts) store().ui.removeToast(toast.id);
    store().projects.setChapters([]);
    store().projects.setScenes([]);
  });
});
afterEach(() => {
  cleanup();
  engine.dispose();
  vi.restoreAllMocks();
});

describe('the planning views', () => {
  it.each([
    ['board', 'ArrowRight', 'timeline'],
    ['calendar', 'ArrowRight', 'list'],
    ['list', 'ArrowLeft', 'calendar'],
    ['timeline', 'Home', 'list'],
    ['board', 'End', 'calendar'],
    ['board', 'Enter', null],
  ] as const)('from %s, %s goes to %s', (from, key, to) => {
    expect(viewAfterKey(from, key)).toBe(to);
  });

  it('opens on the board and moves between tabs by keyboard', async () => {
    await project(true);
    renderPage();
    const tabs = await screen.findByRole('tablist', { name: 'Planning views' });
    expect(within(tabs).getByRole('tab', { name: 'Board' }).getAttribute('aria-selected')).toBe('true');
    fireEvent.keyDown(tabs, { key: 'End' });
    expect(within(tabs).getByRole('tab', { name: 'Calendar' }).getAttribute('aria-selected')).toBe('true');
    expect(document.activeElement).toBe(within(tabs).getByRole('tab', { name: 'Calendar' }));
  });
});

describe('adding a scene on the board', () => {
  it('asks for a chapter first and closes the draft when the project has none', async () => {
    await project(false);
    renderPage();
    // The page's own button comes before the columns' ones.
    fireEvent.click((await screen.findAllByRole('button', { name: '+ Scene' }))[0]);
    const input = await screen.findByPlaceholderText('Scene title...');
    fireEvent.change(input, { target: { value: 'Nowhere to go' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(toastTitles()).toContain('Create a chapter first.');
    expect(screen.queryByPlaceholderText('Scene title...')).toBeNull();
  });

  it('keeps the draft open for a blank title, then creates the scene in its column', async () => {
    await project(true);
    renderPage();
    await screen.findByText('Harbour at dawn');
    const revision = screen.getByRole('region', { name: 'Revision' });
    fireEvent.click(within(revision).getByRole('button', { name: '+ Scene' }));
    const input = await within(revision).findByPlaceholderText('Scene title...');
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(toastTitles()).toContain('Scene title is required.');
    fireEvent.change(input, { target: { value: '  Storm  ' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    await within(revision).findByText('Storm');
    const created = (await db.dbGetScenesByProject('p1')).find((s) => s.title === 'Storm');
    expect(created).toMatchObject({ status: 'revision' });
  });
});

describe('a board card', () => {
  it('shows tension changes at once and stores them once the keys rest', async () => {
    const scene = (await project(true))!;
    renderPage();
    await screen.findByText('Harbour at dawn');
    const card = document.querySelector<HTMLElement>(`article[data-scene-id="${scene.id}"]`)!;
    const slider = within(card).getByRole('slider', { name: 'Tension' });
    for (let i = 0; i < 3; i += 1) {
      fireEvent.keyDown(slider, { key: 'ArrowRight', shiftKey: true });
      fireEvent.keyUp(slider, { key: 'ArrowRight', shiftKey: true });
    }
    expect(slider.getAttribute('aria-valuenow')).toBe('50');
    expect(slider.getAttribute('aria-valuetext')).toBe('tension 5 of 10, moderate tension');
    expect((await storedScene(scene.id))?.tension).toBe(20);
    await waitFor(async () => expect((await storedScene(scene.id))?.tension).toBe(50));
  });

  it('renames the scene and its text record from the edit panel', async () => {
    const scene = (await project(true))!;
    renderPage();
    await screen.findByText('Harbour at dawn');
    fireEvent.click(within(document.querySelector<HTMLElement>(`article[data-scene-id="${scene.id}"]`)!).getByText('Harbour at dawn'));
    const panel = await screen.findByRole('complementary', { name: 'Edit scene' });
    fireEvent.change(within(panel).getByLabelText('Scene title'), { target: { value: ' Harbour at dusk ' } });
    fireEvent.click(within(panel).getByRole('button', { name: 'Save' }));
    await waitFor(async () => expect((await db.dbGetScene(scene.id))?.title).toBe('Harbour at dusk'));
    expect((await storedScene(scene.id))?.title).toBe('Harbour at dusk');
  });

  it('keeps the old title when the edit panel is saved with only spaces', async () => {
    const scene = (await project(true))!;
    renderPage();
    await screen.findByText('Harbour at dawn');
    fireEvent.click(within(document.querySelector<HTMLElement>(`article[data-scene-id="${scene.id}"]`)!).getByText('Harbour at dawn'));
    const panel = await screen.findByRole('complementary', { name: 'Edit scene' });
    fireEvent.change(within(panel).getByLabelText('Scene title'), { target: { value: '   ' } });
    fireEvent.click(within(panel).getByRole('button', { name: /Final/ }));
    fireEvent.change(within(panel).getByLabelText('POV'), { target: { value: 'Mara' } });
    fireEvent.click(within(panel).getByRole('button', { name: 'Save' }));
    await waitFor(async () => expect(await storedScene(scene.id)).toMatchObject({ title: 'Harbour at dawn', status: 'final', pov: 'Mara' }));
    expect(screen.queryByRole('complementary', { name: 'Edit scene' })).toBeNull();
  });
});

describe('the calendar', () => {
  it('forgets the selected day when the month changes', async () => {
    await project(true);
    renderPage();
    fireEvent.click(await screen.findByRole('tab', { name: 'Calendar' }));
    const grid = await screen.findByRole('grid');
    const day = grid.querySelector<HTMLElement>('.cal-day:not(.is-other-month)')!;
    fireEvent.click(day);
    expect(screen.getByRole('complementary', { name: /\d{4}/ })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Next month' }));
    await screen.findByRole('complementary', { name: 'All appointments' });
  });

  it('takes a cleared description away when an appointment is edited', async () => {
    const first = await db.dbUpsertAppointment(
      appointmentInput({ title: 'Call', description: 'Agent', start: '2031-03-09T10:00', end: '', allDay: false, recurrence: 'none', color: '#e86c6c' })!,
    );
    await db.dbUpsertAppointment(
      appointmentInput({ title: 'Call', description: '', start: '2031-03-09T10:00', end: '', allDay: false, recurrence: 'none', color: '' }, first.id)!,
    );
    const [stored] = await db.dbListAppointments(0, Number.MAX_SAFE_INTEGER);
    expect(stored.description).toBeUndefined();
    expect(stored.color).toBeUndefined();
    engine.flushNow();
    expect(localStorage.getItem('quillstead:db:appointments')).not.toContain('Agent');
  });
});
