import { forgetWindowState } from '@/platform/windowState';
import { installFakeHost, removeFakeHost, type FakeHost } from '../../platform/testing/fakeNativeHost';
import logger from '../../platform/logger';
import { nativeDb } from './nativeDb';
import { DATA_SCHEMA_VERSION } from './schema';
import { zeroTotals } from './records';

type Method = (db: typeof nativeDb) => Promise<unknown>;

// [name, call, answer without the bridge, warns without the bridge, on failure: 'throws' or the answer]
const cases: [string, Method, unknown, boolean, unknown][] = [
  ['init', (db) => db.init(), undefined, true, 'throws'],
  ['saveProject', (db) => db.saveProject({ id: 'p', title: 'T', description: '', created_at: '', updated_at: '', theme: '' }), undefined, true, 'throws'],
  ['loadProjects', (db) => db.loadProjects(), [], true, []],
  ['deleteScene', (db) => db.deleteScene('s'), undefined, true, 'throws'],
  ['saveChapter', (db) => db.saveChapter({} as never), undefined, false, 'throws'],
  ['loadActs', (db) => db.loadActs('p'), [], false, []],
  ['getGlobalStats', (db) => db.getGlobalStats(), zeroTotals(), false, zeroTotals()],
  ['exportProjectJson', (db) => db.exportProjectJson('p'), '{}', false, '{}'],
  ['storeSecureValue', (db) => db.storeSecureValue('quillstead-ai-api-keys', '{}'), undefined, false, 'throws'],
  ['getSecureValue', (db) => db.getSecureValue('quillstead-ai-api-key'), null, false, null],
  ['deleteSecureValue', (db) => db.deleteSecureValue('quillstead-ai-api-key'), undefined, false, undefined],
  ['loadCodexEntries', (db) => db.loadCodexEntries('p'), [], true, []],
];

let host: FakeHost | null = null;

beforeEach(() => {
  logger.clear();
  logger.setLevel('debug');
  forgetWindowState('native db warnings');
});
afterEach(() => {
  removeFakeHost();
  host = null;
});

function failingHost(error = 'db exploded'): FakeHost {
  host = installFakeHost();
  host.invoke = vi.fn(async () => {
    throw error;
  });
  return host;
}

describe('without the desktop bridge', () => {
  it.each(cases)('%s answers its fixed value', async (_name, run, absent, warns) => {
    await expect(run(nativeDb)).resolves.toEqual(absent);
    expect(logger.getLogs().some((e) => e.level === 'warn')).toBe(warns);
    expect(logger.getLogs().some((e) => e.level === 'error')).toBe(false);
  });
});

describe('when the command fails', () => {
  it.each(cases)('%s logs the failure, then throws or answers', async (_name, run, _absent, _warns, onFailure) => {
    failingHost();
    if (onFailure === 'throws') await expect(run(nativeDb)).rejects.toBe('db exploded');
    else await expect(run(nativeDb)).resolves.toEqual(onFailure);
    const errors = logger.getLogs().filter((e) => e.level === 'error');
    expect(errors).toHaveLength(1);
  });
});

it('passes records and arguments through unchanged and returns the answer', async () => {
  host = installFakeHost();
  const calls: [string, unknown][] = [];
  host.invoke = async (command, args) => {
    calls.push([command, args]);
    return command === 'load_scenes' ? [{ id: 's1' }] : null;
  };
  const scene = { id: 's1', title: 'camel', wordCount: 3 } as never;
  await nativeDb.saveScene(scene);
  await expect(nativeDb.loadScenes('p1')).resolves.toEqual([{ id: 's1' }]);
  await nativeDb.updateCanvasNodePosition('n1', 1, 2, 'now');
  expect(calls).toEqual([
    ['save_scene', { scene }],
    ['load_scenes', { projectId: 'p1' }],
    ['update_canvas_node_position', { nodeId: 'n1', x: 1, y: 2, updatedAt: 'now' }],
  ]);
  expect(logger.getLogs().map((e) => [e.context, e.message])).toEqual([
    ['DB', 'Scene "camel" saved'],
    ['DB', 'Loaded 1 scenes for project p1'],
  ]);
});

describe('saveWritingStats', () => {
  const stats = { id: 'ws-1', project_id: 'p1', session_date: '2026-04-18', words_written: 120, duration_minutes: 5 };

  it('writes the project row first so the session is accepted', async () => {
    host = installFakeHost();
    const commands: string[] = [];
    host.invoke = async (command, args) => {
      commands.push(command);
      if (command === 'save_project') expect((args as { project: { id: string; title: string } }).project).toMatchObject({ id: 'p1', title: 'Book' });
      return null;
    };
    await nativeDb.saveWritingStats(stats, { title: 'Book' });
    expect(commands).toEqual(['save_project', 'save_writing_stats']);
  });

  it('never throws and warns only once per window', async () => {
    failingHost('FOREIGN KEY constraint failed');
    await expect(nativeDb.saveWritingStats(stats)).resolves.toBeUndefined();
    await expect(nativeDb.saveWritingStats(stats)).resolves.toBeUndefined();
    const levels = logger.getLogs().map((e) => e.level);
    expect(levels.filter((l) => l === 'warn')).toHaveLength(1);
    expect(levels).not.toContain('error');
  });
});

it('refuses secure-value names it does not know, without asking the shell', async () => {
  host = installFakeHost();
  host.invoke = vi.fn(async () => 'secret');
  await expect(nativeDb.storeSecureValue('other', 'x')).rejects.toMatch(/not allowed/);
  await expect(nativeDb.getSecureValue('other')).resolves.toBeNull();
  expect(host.invoke).not.toHaveBeenCalled();
});

it('numbers the data schema 6', () => {
  expect(DATA_SCHEMA_VERSION).toBe(6);
});
