// The backup block as the writer uses it: a cancelled save is no backup, a
// sealed backup needs a long password typed twice, a wrong password is told
// inside the prompt and restores nothing, and a restore whose safety copy
// fails leaves every stored key as it was.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { sealEnvelope } from '../../../account/crypto/envelope';
import * as fn from '../../../data/functions';
import { startFreshWindow } from '../../../data/testing/freshWindow';
import type { PersistenceEngine } from '../../../data/persistence';
import { I18nProvider } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { BackupSection } from './BackupSection';
import { makeArchive } from './backupService';

// The save dialog as the writer answers it: a file chosen, the dialog closed, or a write that failed.
const saves = vi.hoisted(() => ({ outcome: 'saved' as 'saved' | 'cancelled' | 'failed', files: [] as { name: string; bytes: Uint8Array | string }[] }));
vi.mock('../../../platform/saveFile', async (importOriginal) => {
  const real = await importOriginal<typeof import('../../../platform/saveFile')>();
  const save = async (data: Uint8Array | string, name: string) => {
    if (saves.outcome === 'cancelled') return { status: 'cancelled' };
    if (saves.outcome === 'failed') throw new real.SaveFailedError('No space left on device');
    saves.files.push({ name, bytes: data });
    return { status: 'saved', fileName: `Chosen ${name}` };
  };
  return { ...real, saveBytesWithDialog: save, saveTextWithDialog: save };
});
const safety = vi.hoisted(() => ({ fail: false }));
vi.mock('../../../data/backup/safetyCopy', async (importOriginal) => {
  const real = await importOriginal<typeof import('../../../data/backup/safetyCopy')>();
  return {
    ...real,
    writeSafetyCopy: async (name: string, bytes: Uint8Array) => {
      if (safety.fail) throw new Error('disk full');
      return real.writeSafetyCopy(name, bytes);
    },
  };
});

let engine: PersistenceEngine;
const toasts = () => useAppStore.getState().ui.toasts.map((t) => [t.title, t.description ?? '']);

beforeEach(() => {
  localStorage.clear();
  for (const level of ['info', 'warn', 'debug', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
  engine = startFreshWindow();
  saves.outcome = 'saved';
  saves.files = [];
  safety.fail = false;
  act(() => useAppStore.setState((s) => ({ ui: { ...s.ui, toasts: [] } })));
});
afterEach(() => {
  cleanup();
  engine.dispose();
  vi.restoreAllMocks();
});

function renderBlock() {
  return render(
    <I18nProvider initialLocale="en">
      <BackupSection />
    </I18nProvider>,
  );
}

const createButton = () => screen.getAllByRole('button', { name: 'Create backup (.zip)' })[0];

async function chooseFile(bytes: Uint8Array, name: string) {
  const input = screen.getByLabelText('Restore backup...') as HTMLInputElement;
  const file = new File([bytes as BlobPart], name);
  await act(async () => {
    fireEvent.change(input, { target: { files: [file] } });
  });
}

describe('making a backup', () => {
  it('counts a saved backup, and says a cancelled one saved nothing', async () => {
    renderBlock();
    fireEvent.click(createButton());
    await waitFor(() => expect(toasts()[0]?.[0]).toBe('Backup created'));
    expect(saves.files.map((f) => f.name)).toEqual([expect.stringMatching(/^Quillstead_backup_\d{4}-\d{2}-\d{2}\.zip$/)]);
    expect(toasts()[0][1]).toBe(`Chosen ${saves.files[0].name}`);
    expect(screen.getByText('1 backups created this session')).toBeTruthy();

    saves.outcome = 'cancelled';
    fireEvent.click(createButton());
    await waitFor(() => expect(toasts()).toContainEqual(['Backup not saved', 'The save was cancelled, so no backup was written.']));
    expect(screen.getByText('1 backups created this session')).toBeTruthy();
  });

  it('seals only with a password of 12 characters typed twice, saved as .qsbak', async () => {
    renderBlock();
    fireEvent.click(screen.getByRole('switch', { name: 'Encrypt backups with password' }));
    fireEvent.click(createButton());
    const dialog = await screen.findByRole('dialog', { name: 'Backup password' });
    const [first, second] = within(dialog).getAllByLabelText(/password/i);
    const seal = within(dialog).getByRole('button', { name: 'Encrypt and save' });
    for (const [a, b, problem] of [
      ['short', 'short', 'Use at least 12 characters'],
      ['a long password', 'a long passwort', 'Passwords do not match'],
    ]) {
      fireEvent.change(first, { target: { value: a } });
      fireEvent.change(second, { target: { value: b } });
      fireEvent.click(seal);
      expect(within(dialog).getByRole('alert').textContent).toBe(problem);
    }
    expect(saves.files).toEqual([]);
    fireEvent.change(second, { target: { value: 'a long password' } });
    fireEvent.click(seal);
    await waitFor(() => expect(saves.files).toHaveLength(1), { timeout: 20_000 });
    expect(saves.files[0].name).toMatch(/\.qsbak$/);
    expect([...(saves.files[0].bytes as Uint8Array).slice(0, 3)]).toEqual([0x51, 0x53, 2]);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  }, 30_000);
});

describe('restoring', () => {
  it('tells a wrong password inside the prompt and restores nothing; the right one shows the preview', async () => {
    const sealed = await sealEnvelope('the right password', (await makeArchive()).bytes);
    const before = { ...localStorage };
    renderBlock();
    await chooseFile(sealed, 'Quillstead_backup_2026-05-01.qsbak');
    const dialog = await screen.findByRole('dialog', { name: 'Backup password' });
    fireEvent.change(within(dialog).getByLabelText('Password'), { target: { value: 'not the password' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Open backup' }));
    expect((await within(dialog).findByRole('alert', {}, { timeout: 20_000 })).textContent).toBe('Wrong password or corrupted backup');
    expect({ ...localStorage }).toEqual(before);

    fireEvent.change(within(dialog).getByLabelText('Password'), { target: { value: 'the right password' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Open backup' }));
    const preview = await screen.findByRole('dialog', { name: 'Restore preview' }, { timeout: 20_000 });
    expect(within(preview).getByText('A pre-restore backup will be saved in the backups folder first.')).toBeTruthy();
  }, 40_000);

  it('restores nothing when the safety copy fails, and says so', async () => {
    const archive = (await makeArchive()).bytes;
    await fn.dbUpdateScene((await fn.dbGetAllScenes())[0].id, { title: 'Changed since' });
    await engine.persistenceFlushSync();
    const before = { ...localStorage };
    safety.fail = true;
    renderBlock();
    await chooseFile(archive, 'backup.zip');
    const preview = await screen.findByRole('dialog', { name: 'Restore preview' });
    fireEvent.click(within(preview).getByRole('button', { name: 'Confirm restore' }));
    await waitFor(() =>
      expect(toasts()).toContainEqual(['Restore failed', 'Could not save a pre-restore backup. Restore aborted — your current data is unchanged.']),
    );
    expect({ ...localStorage }).toEqual(before);
  });

  it('names the reason a broken archive is refused', async () => {
    renderBlock();
    await chooseFile(new TextEncoder().encode('not an archive at all'), 'backup.zip');
    await waitFor(() => expect(toasts()[0]?.[0]).toBe('Restore failed'));
    expect(toasts()[0][1]).not.toBe('');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('files through the save dialog', () => {
  it.each([
    ['Create backup (.zip)', 'saved', ['Backup created', expect.stringMatching(/^Chosen Quillstead_backup_.*\.zip$/)]],
    ['Create backup (.zip)', 'cancelled', ['Backup not saved', 'The save was cancelled, so no backup was written.']],
    ['Create backup (.zip)', 'failed', ['Backup failed', 'No space left on device']],
    ['Export logs', 'saved', ['Logs exported', expect.stringMatching(/^Chosen quillstead_logs_\d{4}-\d{2}-\d{2}T\d{2}-\d{2}-\d{2}\.json$/)]],
    ['Export logs', 'cancelled', ['Not saved', 'The save was cancelled, so nothing was written.']],
    ['Export logs', 'failed', ['Logs could not be exported', 'No space left on device']],
    ['Export diagnostics', 'saved', ['Diagnostics exported', expect.stringMatching(/^Chosen quillstead_diagnostics_\d{4}-\d{2}-\d{2}\.json$/)]],
    ['Export diagnostics', 'cancelled', ['Not saved', 'The save was cancelled, so nothing was written.']],
    ['Export diagnostics', 'failed', ['Diagnostics could not be exported', 'No space left on device']],
  ] as const)('%s, %s, is told as such', async (button, outcome, toast) => {
    saves.outcome = outcome;
    renderBlock();
    fireEvent.click(screen.getAllByRole('button', { name: button })[0]);
    await waitFor(() => expect(toasts()).toEqual([toast]));
    expect(screen.queryByText('1 backups created this session') !== null).toBe(outcome === 'saved' && button.startsWith('Create'));
  });
});

describe('diagnostics', () => {
  it('runs the self-check item by item and leaves no trace in storage', async () => {
    const before = { ...localStorage };
    renderBlock();
    fireEvent.click(screen.getByRole('button', { name: 'Run self-check' }));
    await screen.findByText('Storage read/write: ✓ pass');
    expect(screen.getByText('JSZip (backup/epub): ✓ pass')).toBeTruthy();
    expect({ ...localStorage }).toEqual(before);
  });
});

