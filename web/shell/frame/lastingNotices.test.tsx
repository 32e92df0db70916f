// The frame's lasting notices on the real data layer: a failed save, data that
// could not be read, and a store the native side recovered. Each stands until
// what it reports is solved (or, for the recovery, dismissed).
import { forgetWindowState } from '@/platform/windowState';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import * as db from '../../data/functions';
import { startFreshWindow } from '../../data/testing/freshWindow';
import { AutoBackup, getPersistenceStatus, type PersistenceEngine } from '../../data/persistence';
import { defaultBackupEnvironment } from '../../data/persistence/autoBackup';
import { installFakeHost, removeFakeHost } from '../../platform/testing/fakeNativeHost';
import { AutoBackupNotice } from './AutoBackupNotice';
import { I18nProvider } from '../../i18n';
import { useAppStore } from '../store';
import { DataProblemNotice } from './DataProblemNotice';
import { SaveProblemNotice } from './SaveProblemNotice';
import { combineSaveStates, publishEditorSaveState } from './saveStatus';
import { STORE_RECOVERY_KEY } from './storeRecovery';
import { StoreRecoveryNotice } from './StoreRecoveryNotice';
import { useSaveStatusBridge } from './useFrameEffects';

const UNTIL = { timeout: 20000 };
const realSetItem = Storage.prototype.setItem;
let engine: PersistenceEngine;

function full(prefix = 'quillstead:db:') {
  return vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
    if (key.startsWith(prefix)) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return realSetItem.call(this, key, value);
  });
}

function TopBarStatus() {
  useSaveStatusBridge();
  return <span data-testid="top-bar">{useAppStore((s) => s.ui.saveStatus)}</span>;
}

const inEnglish = (ui: React.ReactElement) => render(<I18nProvider initialLocale="en">{ui}</I18nProvider>);

beforeEach(() => {
  for (const method of ['info', 'debug', 'warn', 'error'] as const) vi.spyOn(console, method).mockImplementation(() => {});
  localStorage.clear();
  forgetWindowState('crdt store', 'data problems', 'editor save state');
});
afterEach(() => {
  engine?.dispose();
  vi.restoreAllMocks();
});

describe('one save status', () => {
  it.each([
    [['saved', 'saved'], 'saved'],
    [['saved', 'dirty'], 'dirty'],
    [['saving', 'dirty'], 'dirty'],
    [['error', 'saved'], 'error'],
    [['saved', 'error'], 'error'],
    [['saving', 'saved'], 'saving'],
  ] as const)('%j joins to %s', (states, joined) => {
    expect(combineSaveStates(...states)).toBe(joined);
  });

  it("the top bar shows the editor's failure even while the engine has nothing left to write", async () => {
    engine = startFreshWindow();
    inEnglish(<TopBarStatus />);
    act(() => publishEditorSaveState('error'));
    expect(screen.getByTestId('top-bar').textContent).toBe('error');
    act(() => publishEditorSaveState('saved'));
    expect(screen.getByTestId('top-bar').textContent).toBe('saved');
  });
});

describe('the save-problem notice', () => {
  it('says the disk is full in the writer\'s words, keeps the raw message under its details, and Retry saves once there is room', async () => {
    engine = startFreshWindow();
    await db.dbCreateProject({ id: 'p1', title: 'Book', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '' });
    const refusal = full();
    await act(async () => {
      expect((await engine.persistenceFlushSync()).ok).toBe(false);
    });
    inEnglish(<SaveProblemNotice />);
    const notice = await screen.findByRole('alert', {}, UNTIL);
    expect(notice.textContent).toContain('There is no room left on the disk for your changes.');
    expect(notice.querySelector('details')!.textContent).toContain('The quota has been exceeded.');
    expect(notice.textContent!.match(/The quota has been exceeded\./g)).toHaveLength(1);

    refusal.mockRestore();
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull(), UNTIL);
    expect(getPersistenceStatus()).toBe('saved');
    expect(localStorage.getItem('quillstead:db:projects')).toContain('"Book"');
  });
});

describe('the data-problem notice', () => {
  it('names what could not be read, offers Retry, and goes once it can be read', async () => {
    localStorage.setItem('quillstead:db:projects', '{"schemaVersion":1,"data":[');
    localStorage.setItem('quillstead:db:chapters', JSON.stringify({ schemaVersion: 1, savedAt: '2026-01-01T00:00:00.000Z', data: [] }));
    engine = startFreshWindow();
    const readAgain = vi.fn();
    inEnglish(<DataProblemNotice onReadAgain={readAgain} />);
    const notice = await screen.findByRole('alert', {}, UNTIL);
    expect(notice.textContent).toContain('Quillstead could not read your projects.');
    expect(screen.getByRole('button', { name: 'Save the kept copy' })).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(readAgain).toHaveBeenCalledTimes(1);
    expect(notice.textContent).toContain('It still cannot be read.');

    const stored = JSON.stringify({ schemaVersion: 1, savedAt: '2026-01-01T00:00:00.000Z', data: [{ id: 'p9', title: 'Found again' }] });
    localStorage.setItem('quillstead:db:projects', stored);
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull(), UNTIL);
    expect((await db.dbGetProjects()).map((p) => p.title)).toEqual(['Found again']);
  });

  it('is not shown over readable data', () => {
    engine = startFreshWindow();
    inEnglish(<DataProblemNotice onReadAgain={() => {}} />);
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('the store-recovery notice', () => {
  it('says what was recovered and where the damaged file is, until the writer dismisses it', async () => {
    localStorage.setItem(
      STORE_RECOVERY_KEY,
      JSON.stringify({ damagedFile: '/home/w/.local/share/com.quillstead.app/local-storage.db.damaged-1', recoveredKeys: 1234, complete: false, at: '2026-12-16T07:00:00Z' }),
    );
    inEnglish(<StoreRecoveryNotice />);
    const notice = await screen.findByRole('alert', {}, UNTIL);
    expect(notice.textContent).toContain('1,234 stored entries were recovered from it.');
    expect(notice.textContent).toContain('Some of it could not be read');
    expect(notice.textContent).toContain('The damaged file is kept at /home/w/.local/share/com.quillstead.app/local-storage.db.damaged-1.');
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(localStorage.getItem(STORE_RECOVERY_KEY)).toBeNull();
  });
});

describe('the automatic-backup notice', () => {
  afterEach(() => removeFakeHost());

  it('stands from a failed automatic backup until the next one is written', async () => {
    const host = installFakeHost('main');
    host.failing.set('write_text_file', 'No space left on device');
    const backup = new AutoBackup(defaultBackupEnvironment());
    inEnglish(<AutoBackupNotice />);
    expect(screen.queryByRole('alert')).toBeNull();
    const tenFlushes = async () => {
      let run: Promise<void> | null = null;
      for (let i = 0; i < 10; i += 1) run = backup.countFlush() ?? run;
      await act(async () => {
        await run;
      });
    };
    await tenFlushes();
    const notice = await screen.findByRole('alert', {}, UNTIL);
    expect(notice.textContent).toContain('The automatic backup could not be written');
    expect(notice.textContent).toContain('No space left on device');

    host.failing.delete('write_text_file');
    await tenFlushes();
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull(), UNTIL);
  });
});
