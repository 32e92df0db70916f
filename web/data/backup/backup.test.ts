// The backup archive end to end over the tutorial library: its members and
// checksum as outside readers see them, the refusals of broken archives, and
// a restore that puts back every domain, the CRDT states and the writer
// memory, or changes nothing.
import { forgetWindowState } from '@/platform/windowState';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import JSZip from 'jszip';
import * as Y from 'yjs';
import * as fn from '../functions';
import { startFreshWindow } from '../testing/freshWindow';
import { getPersistenceStatus, type PersistenceEngine } from '../persistence';
import {
  applyStagedRestore,
  applyStagedRestoreInSteps,
  readStagedRestore,
  STAGED_RESTORE_KEY,
  stageRestore,
} from '../persistence/stagedRestore';
import { RESTORE_STARTED_KEY } from '../persistence/restoreGate';
import * as crdt from '../crdt';
import { readSceneVersions, writeSceneVersions } from '../history/sceneVersions';
import { storedValue } from '../testing/storedDomains';
import { buildArchive, collectBackupLists, collectPreferences, readArchive, restoreBackup, planRestore, type BackupData } from './index';

let engine: PersistenceEngine;

beforeEach(() => {
  localStorage.clear();
  forgetWindowState('crdt store');
  for (const level of ['info', 'warn', 'debug', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
  engine = startFreshWindow();
});
afterEach(() => {
  engine.dispose();
  vi.restoreAllMocks();
});

const NOW = new Date('2026-05-01T08:30:00.000Z');

async function archiveOfLibrary() {
  await engine.persistenceFlushSync();
  return buildArchive({
    lists: await collectBackupLists(localStorage),
    appVersion: '9.8.7',
    platform: 'test-agent',
    now: NOW,
    appSettings: { fontSize: 14 },
    aiSettings: { provider: 'OpenAI', apiKey: '', apiKeys: {} },
    preferences: collectPreferences(localStorage),
    logs: [],
  });
}

// Whatever the domain's layout (the scene texts are stored one key per record).
const stored = (domain: string) => storedValue(domain) ?? undefined;

describe('the archive as outside readers see it', () => {
  it('holds the members in order, indented by two spaces, with the checksum of data.json', async () => {
    const { bytes, filename } = await archiveOfLibrary();
    expect(filename).toBe('Quillstead_backup_2026-05-01.zip');
    const zip = await JSZip.loadAsync(bytes);
    expect(Object.keys(zip.files)).toEqual(['manifest.json', 'data.json', 'settings.json', 'local-preferences.json', 'logs.json', 'checksums.json']);
    const dataText = await zip.file('data.json')!.async('string');
    expect(dataText.split('\n')[1]).toBe('  "version": 1,');
    const sums = JSON.parse(await zip.file('checksums.json')!.async('string'));
    expect(sums['data.json']).toEqual({ algorithm: 'SHA-256', hex: createHash('sha256').update(dataText, 'utf8').digest('hex') });
    const manifest = JSON.parse(await zip.file('manifest.json')!.async('string'));
    const data = JSON.parse(dataText);
    expect(manifest).toMatchObject({
      appVersion: '9.8.7',
      schemaVersion: 6,
      createdAt: '2026-05-01T08:30:00.000Z',
      platform: 'test-agent',
      projectCount: data.projects.length,
      sceneCount: data.scenes.length,
      codexEntryCount: data.codexEntries.length,
    });
    expect(data.projects.length).toBeGreaterThan(0);
    expect(data.sceneContent.length).toBe(data.scenes.length);
    // A full backup: the domains beyond the first eight too.
    for (const list of ['acts', 'comments', 'commentCategories', 'timeline', 'sceneSnapshots', 'canvases', 'crdtStates', 'writerMemory']) {
      expect(data, list).toHaveProperty(list);
    }
  });

  it("opens with Python's zipfile, and sha256sum agrees with checksums.json", async () => {
    const { bytes } = await archiveOfLibrary();
    const dir = mkdtempSync(join(tmpdir(), 'qs-archive-'));
    const file = join(dir, 'backup.zip');
    writeFileSync(file, bytes);
    const script = [
      'import zipfile, json, sys',
      'z = zipfile.ZipFile(sys.argv[1])',
      'assert z.testzip() is None',
      'open(sys.argv[2], "wb").write(z.read("data.json"))',
      'print(json.loads(z.read("checksums.json"))["data.json"]["hex"])',
    ].join('\n');
    const written = execFileSync('python3', ['-c', script, file, join(dir, 'data.json')], { encoding: 'utf8' }).trim();
    const summed = execFileSync('sha256sum', [join(dir, 'data.json')], { encoding: 'utf8' }).split(' ')[0];
    expect(summed).toBe(written);
  });

  it('carries no AI key, whatever the settings held', async () => {
    await fn.dbSaveAiSettings({ apiKey: 'sk-live-123', apiKeys: { OpenAI: 'sk-live-123' } });
    const { bytes } = await archiveOfLibrary();
    const zip = await JSZip.loadAsync(bytes);
    for (const name of Object.keys(zip.files)) expect(await zip.file(name)!.async('string'), name).not.toContain('sk-live-123');
  });
});

async function zipOf(members: Record<string, string>): Promise<Uint8Array> {
  const zip = new JSZip();
  for (const [name, text] of Object.entries(members)) zip.file(name, text);
  return zip.generateAsync({ type: 'uint8array' });
}

describe('broken archives are refused by kind and reason', () => {
  const manifest = JSON.stringify({ appVersion: '1', schemaVersion: 6, createdAt: 'x', projectCount: 1, sceneCount: 0, codexEntryCount: 0 });
  const base = { version: 1, appVersion: '1', schemaVersion: 6, exportedAt: 'x', chapters: [], scenes: [], codexEntries: [], canvas: [] };
  const project = { id: 'p1', title: 'T', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: 'x' };
  const data = (patch: Record<string, unknown>) => JSON.stringify({ ...base, projects: [project], ...patch });

  it.each([
    ['not a ZIP', null, 'invalid-archive', /./],
    ['no manifest', { 'data.json': data({}) }, 'missing-manifest', /^Archive is missing manifest\.json$/],
    ['no data', { 'manifest.json': manifest }, 'missing-data', /^Archive is missing data\.json$/],
    ['a manifest without counts', { 'manifest.json': '{"appVersion":"1"}', 'data.json': data({}) }, 'invalid-manifest', /^Manifest structure is invalid$/],
    ['data that is not JSON', { 'manifest.json': manifest, 'data.json': '{oops' }, 'invalid-data', /JSON/],
    ['a missing list', { 'manifest.json': manifest, 'data.json': JSON.stringify({ ...base, projects: [project], scenes: undefined }) }, 'invalid-data', /^Data structure is invalid$/],
    ['an id that is a path', { 'manifest.json': manifest, 'data.json': data({ projects: [{ ...project, id: '../../x' }] }) }, 'invalid-data', /projects\[0\]\.id: not a plain id/],
    ['an unknown field', { 'manifest.json': manifest, 'data.json': data({ projects: [{ ...project, onload: 'x' }] }) }, 'invalid-data', /projects\[0\]: unknown field "onload"/],
    ['an unknown list', { 'manifest.json': manifest, 'data.json': data({ secrets: [] }) }, 'invalid-data', /unknown list "secrets"/],
    ['a huge title', { 'manifest.json': manifest, 'data.json': data({ projects: [{ ...project, title: 'x'.repeat(3000) }] }) }, 'invalid-data', /projects\[0\]\.title/],
    ['a cover that loads a file', { 'manifest.json': manifest, 'data.json': data({ projects: [{ ...project, cover: 'url(http://x/a.png)' }] }) }, 'invalid-data', /projects\[0\]\.cover/],
    [
      'a codex image that is not an image data URL',
      { 'manifest.json': manifest, 'data.json': data({ codexEntries: [{ id: 'c', projectId: 'p1', type: 't', name: 'n', emoji: '', description: '', tags: [], aliases: [], fields: {}, linkedScenes: [], image: 'data:text/html;base64,PHNjcmlwdD4=' }] }) },
      'invalid-data',
      /codexEntries\[0\]\.image: not an image data URL/,
    ],
    ['a data.json changed after writing', { 'manifest.json': manifest, 'data.json': data({}), 'checksums.json': '{"data.json":{"algorithm":"SHA-256","hex":"00"}}' }, 'invalid-data', /does not match its checksum/],
  ])('%s', async (_name, members, kind, message) => {
    const bytes = members ? await zipOf(members) : new TextEncoder().encode('plain text, no archive');
    const error = await readArchive(bytes).catch((e: unknown) => e);
    expect(error).toMatchObject({ name: 'RestoreValidationError', error: { kind } });
    expect((error as Error).message).toMatch(message);
  });

  it.each([
    [7, 'newer-schema', 'Backup was created with a newer schema (v7). Current app supports v6. Some data may be lost.'],
    [5, 'older-schema', 'Backup uses an older schema (v5). Data will be migrated to v6.'],
  ])('schema %i reads as %s with its warning, and a wrong project count adds one', async (schemaVersion, compatibility, warning) => {
    const bytes = await zipOf({
      'manifest.json': JSON.stringify({ ...JSON.parse(manifest), schemaVersion, projectCount: 3 }),
      'data.json': data({ projects: [project, { ...project, id: 'p2' }] }),
    });
    const preview = await readArchive(bytes);
    expect(preview.compatibility).toBe(compatibility);
    expect(preview.warnings).toEqual([warning, 'Manifest lists 3 projects but data contains 2.']);
  });
});

describe('restore', () => {
  const writeSafely = async () => ({ bytes: new Uint8Array([1, 2, 3]), filename: 'now.zip' });

  it('brings back every domain, the CRDT states and the writer memory, and leaves domains the archive lacks alone', async () => {
    const [project] = await fn.dbGetProjects();
    localStorage.setItem(`quillstead:crdt:${project.id}:codex:main`, JSON.stringify({ headSeq: 1, stateBase64: 'AAAA', updatedAt: 'then' }));
    localStorage.setItem(`qs_writer_memory_${project.id}`, '# Memory then');
    const scenes = await fn.dbGetAllScenes();
    const { bytes } = await archiveOfLibrary();
    const before = { scenes: stored('scenes'), records: stored('scene-records'), codex: stored('codex') };

    // The writer goes on: a scene renamed, a newer CRDT state, a new document, other memory.
    await fn.dbUpdateScene(scenes[0].id, { title: 'Renamed after the backup' });
    await engine.persistenceFlushSync();
    localStorage.setItem(`quillstead:crdt:${project.id}:codex:main`, JSON.stringify({ headSeq: 9, stateBase64: 'BBBB', updatedAt: 'now' }));
    localStorage.setItem(`quillstead:crdt:${project.id}:scene:new`, JSON.stringify({ headSeq: 1, stateBase64: 'CCCC', updatedAt: 'now' }));
    localStorage.setItem(`qs_writer_memory_${project.id}`, '# Memory now');

    const preview = await readArchive(bytes);
    // An archive of an older program, without the acts: those stay as they are.
    delete (preview.data as Partial<BackupData>).acts;
    const actsNow = localStorage.getItem('quillstead:db:acts');
    const progress: number[] = [];
    await restoreBackup(preview.data, { buildSafetyArchive: writeSafely, onProgress: (f) => progress.push(f) });

    expect(stored('scenes')).toEqual(before.scenes);
    expect(stored('scene-records')).toEqual(before.records);
    expect(stored('codex')).toEqual(before.codex);
    expect(localStorage.getItem('quillstead:db:acts')).toBe(actsNow);
    expect(JSON.parse(localStorage.getItem(`quillstead:crdt:${project.id}:codex:main`)!).stateBase64).toBe('AAAA');
    expect(localStorage.getItem(`quillstead:crdt:${project.id}:scene:new`)).toBeNull();
    expect(localStorage.getItem(`qs_writer_memory_${project.id}`)).toBe('# Memory then');
    expect(localStorage.getItem(`qs_writer_memory_ahead_${project.id}`)).toBe('1');
    expect(localStorage.getItem(STAGED_RESTORE_KEY)).toBeNull();
    expect(progress.at(-1)).toBe(1);

    // This window's memory still holds the rename; a flush before the reload must not bring it back.
    await fn.dbUpdateScene(scenes[1].id, { title: 'Typed after the restore' });
    await engine.persistenceFlushSync();
    expect(stored('scenes')).toEqual(before.scenes);
  });

  it('carries a CRDT log in either stored form, and the restored document holds every logged update', async () => {
    const [project] = await fn.dbGetProjects();
    const writer = new Y.Doc();
    const updates: string[] = [];
    writer.on('update', (u: Uint8Array) => updates.push(crdt.bytesToBase64(u)));
    writer.getText('body').insert(0, 'Logged in a list, ');
    writer.getText('body').insert(writer.getText('body').length, 'then a key each.');
    localStorage.setItem(crdt.crdtUpdateLogKey(project.id, 'scene', 'logged'), JSON.stringify([updates[0]]));
    crdt.appendCrdtUpdateLog(project.id, 'scene', 'logged', updates[1]);
    const { bytes } = await archiveOfLibrary();
    crdt.removeCrdtUpdateLog(project.id, 'scene', 'logged');

    const preview = await readArchive(bytes);
    expect(preview.data.crdtUpdateLogs).toEqual({ [`${project.id}:scene:logged`]: updates });
    await restoreBackup(preview.data, { buildSafetyArchive: writeSafely });
    forgetWindowState('crdt store');
    expect(crdt.getCrdtDoc(project.id, 'scene', 'logged').getText('body').toString()).toBe('Logged in a list, then a key each.');
  });

  it('changes nothing when the safety copy cannot be written', async () => {
    const { bytes } = await archiveOfLibrary();
    await fn.dbUpdateScene((await fn.dbGetAllScenes())[0].id, { title: 'Kept' });
    await engine.persistenceFlushSync();
    const snapshot = { ...localStorage };
    const failing = async () => {
      throw new Error('disk full');
    };
    await expect(restoreBackup((await readArchive(bytes)).data, { buildSafetyArchive: failing })).rejects.toThrow(
      'Could not save a pre-restore backup. Restore aborted — your current data is unchanged.',
    );
    expect({ ...localStorage }).toEqual(snapshot);
  });

  it('a restore cut short after its staged write is finished at the next start, and one never staged leaves the old data', async () => {
    const { bytes } = await archiveOfLibrary();
    const preview = await readArchive(bytes);
    const oldScenes = stored('scenes');
    const scene = (await fn.dbGetAllScenes())[0];
    await fn.dbUpdateScene(scene.id, { title: 'After the backup' });
    await engine.persistenceFlushSync();
    const plan = planRestore(preview.data, localStorage, 'r1', NOW.toISOString());

    // The program dies while applying: the staged copy is written, two keys of it are.
    stageRestore(localStorage, plan);
    const [first, second] = Object.entries(plan.set);
    localStorage.setItem(...first);
    localStorage.setItem(...second);
    engine.dispose();
    engine = startFreshWindow();
    expect(readStagedRestore(localStorage)).toBeNull();
    expect(stored('scenes')).toEqual(oldScenes);
    expect((await fn.dbGetAllScenes()).find((s) => s.id === scene.id)?.title).toBe(scene.title);

    // Nothing staged: nothing to finish, the data as it was.
    expect(applyStagedRestore(localStorage)).toBeNull();
  });

  it('a staged write that fails leaves everything as it was', async () => {
    const { bytes } = await archiveOfLibrary();
    const preview = await readArchive(bytes);
    const snapshot = { ...localStorage };
    const realSetItem = Storage.prototype.setItem;
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
      if (key === STAGED_RESTORE_KEY) throw new DOMException('quota', 'QuotaExceededError');
      realSetItem.call(this, key, value);
    });
    await expect(restoreBackup(preview.data, { buildSafetyArchive: writeSafely })).rejects.toThrow('quota');
    setItem.mockRestore();
    // Only the safety copy was added.
    const added = Object.keys(localStorage).filter((key) => !(key in snapshot));
    expect(added).toEqual([expect.stringMatching(/^quillstead:quarantine:pre-restore_now\.zip:/)]);
    for (const [key, value] of Object.entries(snapshot)) expect(localStorage.getItem(key), key).toBe(value);
  });

  it('moves its progress in steps, from the safety copy to the last key', async () => {
    const preview = await readArchive((await archiveOfLibrary()).bytes);
    const progress: number[] = [];
    const safetyArchive = async (onProgress: (fraction: number) => void) => {
      for (const fraction of [0.25, 0.5, 1]) onProgress(fraction);
      return writeSafely();
    };
    await restoreBackup(preview.data, { buildSafetyArchive: safetyArchive, onProgress: (f) => progress.push(f) });
    expect(progress).toEqual([...progress].sort((a, b) => a - b));
    expect(new Set(progress.map((f) => Math.round(f * 100))).size).toBeGreaterThanOrEqual(5);
    expect(progress.at(-1)).toBe(1);

    // The apply itself reports between slices: a slow storage gives one report per slice.
    const plan = planRestore(preview.data, localStorage, 'r2', NOW.toISOString());
    stageRestore(localStorage, plan);
    let now = 0;
    const applied: number[] = [];
    await applyStagedRestoreInSteps(localStorage, (f) => applied.push(f), () => (now += 20));
    const steps = plan.remove.filter((key) => !(key in plan.set)).length + Object.keys(plan.set).length;
    expect(applied.length).toBeGreaterThanOrEqual(Math.min(steps, 3));
    expect(applied).toEqual([...applied].sort((a, b) => a - b));
    expect(applied.at(-1)).toBe(1);
    expect(localStorage.getItem(STAGED_RESTORE_KEY)).toBeNull();
  });
});

describe('writes outside the engine after a restore', () => {
  const writeSafely = async () => ({ bytes: new Uint8Array([1, 2, 3]), filename: 'now.zip' });
  const textOf = (projectId: string, sceneId: string) => {
    forgetWindowState('crdt store');
    return crdt.getCrdtDoc(projectId, 'scene', sceneId).getText('body').toString();
  };

  it("an open editor's CRDT change after the apply does not replace the restored state", async () => {
    const [project] = await fn.dbGetProjects();
    const [scene] = await fn.dbGetAllScenes();
    const doc = crdt.getCrdtDoc(project.id, 'scene', scene.id);
    crdt.observeCrdtDoc(project.id, null, 'scene', scene.id);
    doc.getText('body').insert(0, 'Backed up.');
    const { bytes } = await archiveOfLibrary();
    doc.getText('body').insert(doc.getText('body').length, ' Written later.');
    const preview = await readArchive(bytes);

    await restoreBackup(preview.data, { buildSafetyArchive: writeSafely });
    const stateKey = crdt.crdtStateStorageKey(project.id, 'scene', scene.id);
    // The state and every key of its log, whichever form the log takes.
    const docKeys = () => Object.keys(localStorage).filter((k) => k.startsWith(stateKey)).sort().map((k) => [k, localStorage.getItem(k)]);
    const restored = docKeys();

    // The editor still holds the later text and goes on typing; its compaction and retry run too.
    doc.getText('body').insert(doc.getText('body').length, ' Typed before the reload.');
    crdt.retryFailedCrdtWrites();
    expect(docKeys()).toEqual(restored);
    expect(getPersistenceStatus()).not.toBe('error');
    expect(textOf(project.id, scene.id)).toBe('Backed up.');
  });

  it('another window holds every such write from the moment a restore starts, and writes again when it is called off', async () => {
    const [project] = await fn.dbGetProjects();
    const state = { headSeq: 1, stateBase64: crdt.bytesToBase64(new Uint8Array([0, 0])), updatedAt: 'now' };
    const version = { id: 'v1', projectId: project.id, sceneId: 's1', createdAt: NOW.toISOString(), wordCount: 1, contentJson: '{}' };
    const writes: [string, () => unknown][] = [
      ['a CRDT state', () => crdt.writeCrdtLocalState(project.id, 'codex', 'main', state)],
      ['a CRDT log entry', () => crdt.appendCrdtUpdateLog(project.id, 'codex', 'main', 'AAAA')],
      ['a removed CRDT state', () => crdt.removeCrdtLocalState(project.id, 'scene', 'kept')],
      ['an outbox entry', () => crdt.appendCrdtOutboxEntry({ ...state, projectId: project.id, cloudProjectId: 'c', docType: 'scene', docId: 's', updateBase64: 'AA', sha256: 'x', sizeBytes: 1, id: 'o1', createdAt: 'now' })],
      ['a scene version', () => writeSceneVersions(project.id, 's1', [version])],
    ];
    localStorage.setItem(crdt.crdtStateStorageKey(project.id, 'scene', 'kept'), JSON.stringify(state));
    // Another window starts a restore: it writes the marker first.
    localStorage.setItem(RESTORE_STARTED_KEY, 'restore-elsewhere');
    const before = { ...localStorage };
    for (const [, write] of writes) write();
    expect({ ...localStorage }).toEqual(before);
    expect(getPersistenceStatus()).not.toBe('error');

    // Called off before anything was applied: the marker is back as it was.
    localStorage.removeItem(RESTORE_STARTED_KEY);
    for (const [, write] of writes) write();
    expect(crdt.readCrdtLocalState(project.id, 'codex', 'main')).toEqual(state);
    expect(crdt.readCrdtOutbox()).toHaveLength(1);
    expect(readSceneVersions(project.id, 's1')).toHaveLength(1);
    expect(crdt.readCrdtLocalState(project.id, 'scene', 'kept')).toBeNull();
  });
});
