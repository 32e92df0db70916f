import { installFakeHost, removeFakeHost } from '../../platform/testing/fakeNativeHost';
import {
  AutoBackup,
  backupFileName,
  buildBackupText,
  defaultBackupEnvironment,
  dismissAutoBackupProblem,
  getAutoBackupProblem,
  planBackupPrune,
} from './autoBackup';

const name = (day: number) => `quillstead-2025-03-${String(day).padStart(2, '0')}T10-00-00Z.json`;

afterEach(() => {
  removeFakeHost();
  vi.restoreAllMocks();
});

describe('backup names and pruning', () => {
  it('names a file by the time in whole seconds with "-" for ":"', () => {
    expect(backupFileName(new Date('2025-03-01T10:15:30.987Z'))).toBe('quillstead-2025-03-01T10-15-30Z.json');
  });

  it.each([
    ['five or fewer are all kept', [1, 2, 3].map(name), []],
    ['eight present: the three oldest go', [3, 1, 8, 2, 7, 4, 6, 5].map(name), [3, 2, 1].map(name)],
    ['other files are never touched', [...[1, 2, 3, 4, 5, 6].map(name), 'notes.txt', 'quillstead-x.txt'], [name(1)]],
  ])('%s', (_n, names, removed) => {
    expect(planBackupPrune(names).remove).toEqual(removed);
  });
});

describe('automatic backup', () => {
  it('copies every quillstead: key, parsed where it is JSON, and leaves qs_ keys out', async () => {
    localStorage.clear();
    localStorage.setItem('quillstead:db:acts', '{"schemaVersion":1,"savedAt":"x","data":[{"id":"a","nested":{"deep":[1,2]}}]}');
    localStorage.setItem('quillstead:locale', 'ru');
    localStorage.setItem('quillstead:empty', '');
    localStorage.setItem('qs_crdt_outbox_v1', '[]');
    const text = await buildBackupText(localStorage, new Date('2025-01-01T00:00:00Z'));
    const content = JSON.parse(text) as Record<string, unknown>;
    // The same text as the whole object written with two-space indentation.
    expect(text).toBe(JSON.stringify(content, null, 2));
    expect(Object.keys(content).slice(0, 2)).toEqual(['exportedAt', 'source']);
    expect(content).toMatchObject({
      source: 'auto-backup',
      'quillstead:db:acts': { schemaVersion: 1, savedAt: 'x', data: [{ id: 'a', nested: { deep: [1, 2] } }] },
      'quillstead:locale': 'ru',
      'quillstead:empty': null,
    });
    expect('qs_crdt_outbox_v1' in content).toBe(false);

    // A slow machine: the copy pauses before each key, and comes out the same.
    let now = 0;
    const timeouts = vi.spyOn(globalThis, 'setTimeout');
    const slow = await buildBackupText(localStorage, new Date('2025-01-01T00:00:00Z'), () => (now += 10));
    expect(slow).toBe(text);
    expect(timeouts.mock.calls.filter(([, delay]) => delay === 0).length).toBeGreaterThanOrEqual(3);
  });

  it('writes one file on every tenth flush of the main window and keeps the newest five', async () => {
    const host = installFakeHost('main');
    for (const day of [1, 2, 3, 4, 5, 6, 7]) host.files.set(`backups/${name(day)}`, '{}');
    const backup = new AutoBackup(defaultBackupEnvironment());
    const runs = Array.from({ length: 10 }, () => backup.countFlush());
    expect(runs.filter(Boolean)).toHaveLength(1);
    await runs[9];
    const names = [...host.files.keys()].filter((p) => p.startsWith('backups/')).sort();
    expect(names).toHaveLength(5);
    expect(names).not.toContain(`backups/${name(3)}`);
    expect(names.at(-1)).toMatch(/^backups\/quillstead-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\dZ\.json$/);
    expect(host.files.get(names.at(-1)!)).toMatch(/^\{\n {2}"exportedAt"/);
  });

  it.each([
    ['a detached window', 'detached-codex'],
    ['a plain browser', null],
  ])('writes nothing in %s', async (_n, label) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const host = label ? installFakeHost(label) : null;
    const backup = new AutoBackup(defaultBackupEnvironment());
    for (let i = 0; i < 20; i += 1) expect(backup.countFlush()).toBeNull();
    expect(host?.calls ?? []).toEqual([]);
  });

  it('logs a failed write and never rejects', async () => {
    const host = installFakeHost('main');
    host.failing.set('write_text_file', 'disk full');
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const backup = new AutoBackup(defaultBackupEnvironment());
    let run: Promise<void> | null = null;
    for (let i = 0; i < 10; i += 1) run = backup.countFlush() ?? run;
    await expect(run).resolves.toBeUndefined();
    expect(errors.mock.calls[0][0]).toContain('auto-backup failed');

    // The failure stays reported for the lasting notice until a copy is written again.
    expect(getAutoBackupProblem()?.message).toContain('disk full');
    host.failing.delete('write_text_file');
    for (let i = 0; i < 10; i += 1) run = backup.countFlush() ?? run;
    await run;
    expect(getAutoBackupProblem()).toBeNull();
    dismissAutoBackupProblem();
  });
});
