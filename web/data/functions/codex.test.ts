// The codex data functions: pictures accepted only as thumbnails, entries put
// back under their own id, and the document mirror told of every change.
import { CRDT_SYNC_SWITCH_KEY } from '../crdt/switch';
import type { PersistenceEngine } from '../persistence';
import * as fn from './index';
import { startFreshWindow } from '../testing/freshWindow';

let engine: PersistenceEngine;
const PNG = 'data:image/png;base64,iVBORw0KGgo=';

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
  engine = startFreshWindow();
});
afterEach(() => {
  fn.setCodexDocMirror(null);
  engine.dispose();
  vi.restoreAllMocks();
});

describe('codex entry pictures', () => {
  it.each([
    ['a thumbnail data URL', PNG, true],
    ['a JPEG thumbnail', 'data:image/jpeg;base64,/9j/4AAQ', true],
    ['a link', 'https://example.org/a.png', false],
    ['script in a data URL', 'data:text/html;base64,PHNjcmlwdD4=', false],
    ['an SVG (it can carry script)', 'data:image/svg+xml;base64,PHN2Zz4=', false],
    ['markup after the data', `${PNG}"><img src=x onerror=alert(1)>`, false],
    ['a full-size picture', `data:image/png;base64,${'A'.repeat(fn.CODEX_IMAGE_MAX_LENGTH)}`, false],
  ])('%s', (_name, value, accepted) => {
    expect(fn.isCodexImageValue(value)).toBe(accepted);
  });

  it('stores only an accepted picture, on create and on update', async () => {
    const made = await fn.dbCreateCodexEntry('orchard', { name: 'A', image: 'javascript:alert(1)' });
    expect(made.image).toBeUndefined();
    expect((await fn.dbUpdateCodexEntry(made.id, { image: PNG }))?.image).toBe(PNG);
    expect((await fn.dbUpdateCodexEntry(made.id, { image: 'https://x/y.png', name: 'B' }))).toMatchObject({ image: PNG, name: 'B' });
    expect((await fn.dbUpdateCodexEntry(made.id, { image: undefined }))?.image).toBeUndefined();
  });
});

describe('putting an entry back', () => {
  it('restores a deleted entry under its id, once', async () => {
    const [first] = await fn.dbGetCodexEntries('orchard');
    await fn.dbDeleteCodexEntry(first.id);
    const restored = await fn.dbRestoreCodexEntry(first);
    expect(restored).toEqual(first);
    await fn.dbRestoreCodexEntry({ ...first, name: 'Other' });
    const again = (await fn.dbGetCodexEntries('orchard')).filter((e) => e.id === first.id);
    expect(again).toEqual([first]);
  });
});

describe('the codex document mirror', () => {
  const calls: string[] = [];
  beforeEach(() => {
    calls.length = 0;
    fn.setCodexDocMirror({
      write: (projectId, id, fields, entries) => calls.push(`write ${projectId} ${id} ${Object.keys(fields).sort().join(',')} of ${entries().length}`),
      remove: (projectId, id, entries) => calls.push(`remove ${projectId} ${id} of ${entries().length}`),
    });
  });

  it('hears each change with its fields while CRDT sync is on', async () => {
    const before = (await fn.dbGetCodexEntries('orchard')).length;
    const made = await fn.dbCreateCodexEntry('orchard', { name: 'A', type: 'item', image: PNG });
    await fn.dbUpdateCodexEntry(made.id, { description: 'D' });
    await fn.dbDeleteCodexEntry(made.id);
    await fn.dbDeleteCodexEntry(made.id);
    expect(calls).toEqual([
      `write orchard ${made.id} aliases,fields,id,image,linkedScenes,name,projectId,type of ${before + 1}`,
      `write orchard ${made.id} description of ${before + 1}`,
      `remove orchard ${made.id} of ${before}`,
    ]);
  });

  it('hears nothing while CRDT sync is off, and a failing mirror never stops the record', async () => {
    localStorage.setItem(CRDT_SYNC_SWITCH_KEY, '0');
    await fn.dbCreateCodexEntry('orchard', { name: 'A' });
    expect(calls).toEqual([]);
    localStorage.removeItem(CRDT_SYNC_SWITCH_KEY);
    fn.setCodexDocMirror({ write: () => { throw new Error('broken'); }, remove: () => {} });
    const made = await fn.dbCreateCodexEntry('orchard', { name: 'B' });
    expect((await fn.dbGetCodexEntries('orchard')).some((e) => e.id === made.id)).toBe(true);
  });
});
