import { forgetWindowState } from '@/platform/windowState';
import { act, cleanup, configure, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import * as db from '../../data/functions';
import { startFreshWindow } from '../../data/testing/freshWindow';
import type { PersistenceEngine } from '../../data/persistence';
import { I18nProvider } from '../../i18n';
import { useAppStore } from '../../shell/store';
import { Codex } from './CodexPage';

// The page loads its records and its drag library before it shows: on a busy
// machine that can take a while, which is no failure.
configure({ asyncUtilTimeout: 15000 });
vi.setConfig({ testTimeout: 30000 });

let engine: PersistenceEngine;
const store = () => useAppStore.getState();
const PROJECT = 'p1';

async function openProject() {
  const p = await db.dbCreateProject({ id: PROJECT, title: 'Book', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '' });
  const other = await db.dbCreateProject({ id: 'p2', title: 'Other', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '' });
  await db.dbCreateCodexEntry(PROJECT, { type: 'location', name: 'Harbor', emoji: '⚓', description: '', tags: ['Mara'], aliases: [], fields: {} });
  await db.dbCreateCodexEntry(PROJECT, { type: 'character', name: 'Mara', emoji: '🧙', description: 'Keeper', tags: [], aliases: [], fields: { 'FIELDS 1': 'a', 'FIELDS 3': 'c' } });
  act(() => {
    store().projects.setProjects([p, other]);
    store().projects.setActiveProject(PROJECT);
    store().ui.setPage('codex');
  });
}

function renderPage() {
  return render(
    <I18nProvider initialLocale="en">
      <Codex />
    </I18nProvider>,
  );
}

const stored = async (name: string) => (await db.dbGetCodexEntries(PROJECT)).find((e) => e.name === name);
const panel = () => screen.getByRole('complementary');

async function openEntry(name: string) {
  fireEvent.click(await screen.findByRole('button', { name }));
  await waitFor(() => expect(within(panel()).getByLabelText('NAME')).toHaveProperty('value', name));
}

beforeEach(async () => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  localStorage.setItem('qs_crdt_sync', '0');
  forgetWindowState('crdt store', 'kept crdt docs');
  engine = startFreshWindow();
  await openProject();
});
afterEach(() => {
  cleanup();
  engine.dispose();
  vi.restoreAllMocks();
});

describe('the codex page', () => {
  it('"+ Field" takes the first free number; the new key is stored once named', async () => {
    renderPage();
    await openEntry('Mara');
    fireEvent.click(within(panel()).getByRole('button', { name: '+ Field' }));
    const keys = () => within(panel()).getAllByLabelText('Key').map((input) => (input as HTMLInputElement).value);
    expect(keys()).toEqual(['FIELDS 1', 'FIELDS 3', 'FIELDS 2']);
    expect(document.activeElement).toBe(within(panel()).getAllByLabelText('Key')[2]);
    expect(Object.keys((await stored('Mara'))!.fields)).toEqual(['FIELDS 1', 'FIELDS 3']);

    const added = within(panel()).getAllByLabelText('Key')[2];
    fireEvent.change(added, { target: { value: 'Home' } });
    fireEvent.blur(added);
    await waitFor(async () => expect((await stored('Mara'))!.fields).toEqual({ 'FIELDS 1': 'a', 'FIELDS 3': 'c', Home: '' }));

    // A rename onto a taken key would lose a value: it is not made.
    const first = within(panel()).getAllByLabelText('Key')[0];
    fireEvent.change(first, { target: { value: 'FIELDS 3' } });
    fireEvent.blur(first);
    expect(keys()).toEqual(['FIELDS 1', 'FIELDS 3', 'Home']);
  });

  it('a tag naming an entry selects that entry, with every type shown again', async () => {
    renderPage();
    fireEvent.click(await screen.findByRole('button', { name: /^Locations/ }));
    await openEntry('Harbor');
    fireEvent.click(within(panel()).getByRole('button', { name: 'Mara' }));
    await waitFor(() => expect(within(panel()).getByLabelText('NAME')).toHaveProperty('value', 'Mara'));
    expect(screen.getByRole('button', { name: /^All entries/ }).getAttribute('aria-pressed')).toBe('true');
  });

  it('a filter that hides the selected entry selects the first one shown', async () => {
    renderPage();
    await openEntry('Mara');
    fireEvent.click(screen.getByRole('button', { name: /^Locations/ }));
    await waitFor(() => expect(within(panel()).getByLabelText('NAME')).toHaveProperty('value', 'Harbor'));
    fireEvent.change(screen.getByPlaceholderText('Search by name, description, tags...'), { target: { value: 'nothing like it' } });
    await screen.findByText('No entries match your search or filter.');
    expect(screen.queryByRole('complementary')).toBeNull();
    fireEvent.click(screen.getByText('Clear search'));
    await screen.findByRole('button', { name: 'Harbor' });
  });

  it.each([
    ['the page is left', () => store().ui.setPage('dashboard')],
    ['another project is opened', () => store().projects.setActiveProject('p2')],
  ])('a field still being typed in is stored when %s', async (_name, leave) => {
    renderPage();
    await openEntry('Mara');
    fireEvent.change(within(panel()).getByLabelText('DESCRIPTION'), { target: { value: 'Keeper of the light' } });
    expect((await stored('Mara'))!.description).toBe('Keeper');
    // At once, well before the delayed save would have run.
    await act(async () => leave());
    expect((await stored('Mara'))!.description).toBe('Keeper of the light');
  });

  it('a blank name is never stored: leaving the field brings the name back', async () => {
    renderPage();
    await openEntry('Mara');
    const name = within(panel()).getByLabelText('NAME');
    fireEvent.focus(name);
    fireEvent.change(name, { target: { value: '  ' } });
    fireEvent.blur(name);
    await waitFor(() => expect(name).toHaveProperty('value', 'Mara'));
    expect((await stored('Mara'))?.name).toBe('Mara');
  });
});
