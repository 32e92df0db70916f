// The codex document against the real CRDT store and data functions: what a
// restart reads back, what other devices' changes do, and that every writer
// of entries reaches the document once the codex's mirror is installed.
import { forgetWindowState } from '@/platform/windowState';
import * as Y from 'yjs';
import { applyRemoteCrdtUpdates, crdtOutboxSettled, getCrdtDoc, readCrdtOutbox } from '../data/crdt';
import * as fn from '../data/functions';
import { startFreshWindow } from '../data/testing/freshWindow';
import type { PersistenceEngine } from '../data/persistence';
import '../workspace/codex/data/docMirror';
import { mergeCodexFromDoc, observeCodexDoc } from './crdtDocs';

let engine: PersistenceEngine;
const P = 'orchard';

function restart(): void {
  forgetWindowState('kept crdt docs', 'crdt store');
}

/** An update as another device would send it: made on a copy of this document. */
function remoteChange(change: (entries: Y.Map<Y.Map<unknown>>) => void): Uint8Array {
  const other = new Y.Doc();
  Y.applyUpdate(other, Y.encodeStateAsUpdate(getCrdtDoc(P, 'codex', 'codex')));
  const before = Y.encodeStateVector(other);
  other.transact(() => change(other.getMap('entries')));
  return Y.encodeStateAsUpdate(other, before);
}

beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  engine = startFreshWindow();
});
afterEach(() => {
  restart();
  engine.dispose();
  vi.restoreAllMocks();
});

describe('the codex document', () => {
  it('takes the local entries when it has none, and keeps them over a restart', async () => {
    const local = await fn.dbGetCodexEntries(P);
    expect(mergeCodexFromDoc(P, local).map((e) => e.id)).toEqual(local.map((e) => e.id));
    restart();
    expect(mergeCodexFromDoc(P, []).map((e) => [e.id, e.name])).toEqual(local.map((e) => [e.id, e.name]));
  });

  it('its fields win over the local ones; the picture stays local; entries it lacks are left out', async () => {
    const local = await fn.dbGetCodexEntries(P);
    mergeCodexFromDoc(P, local);
    const [first, second] = local;
    applyRemoteCrdtUpdates(P, 'codex', 'codex', [
      remoteChange((entries) => {
        entries.get(first.id)!.set('name', 'Renamed elsewhere');
        entries.get(first.id)!.set('tags', '["a","b"]');
        entries.get(first.id)!.set('aliases', '{not json');
        entries.delete(second.id);
      }),
    ], 1);
    const picture = 'data:image/png;base64,iVBORw0KGgo=';
    const merged = mergeCodexFromDoc(P, local.map((e) => (e.id === first.id ? { ...e, image: picture } : e)));
    expect(merged.find((e) => e.id === first.id)).toMatchObject({ name: 'Renamed elsewhere', tags: ['a', 'b'], aliases: first.aliases, image: picture });
    expect(merged.some((e) => e.id === second.id)).toBe(false);
  });

  it('an entry made elsewhere shows over a blank entry', () => {
    mergeCodexFromDoc(P, []);
    applyRemoteCrdtUpdates(P, 'codex', 'codex', [
      remoteChange((entries) => {
        const map = new Y.Map<unknown>();
        entries.set('codex-remote', map);
        map.set('name', 'Stranger');
      }),
    ], 1);
    expect(mergeCodexFromDoc(P, []).find((e) => e.id === 'codex-remote')).toEqual({
      id: 'codex-remote', projectId: P, type: 'character', name: 'Stranger', emoji: '✨', description: '', tags: [], aliases: [], fields: {}, linkedScenes: [],
    });
  });

  it('calls back for changes from elsewhere only', async () => {
    const local = await fn.dbGetCodexEntries(P);
    const heard = vi.fn();
    const stop = observeCodexDoc(P, null, heard);
    await fn.dbUpdateCodexEntry(local[0].id, { name: 'Mine' });
    expect(heard).not.toHaveBeenCalled();
    applyRemoteCrdtUpdates(P, 'codex', 'codex', [remoteChange((entries) => entries.get(local[0].id)!.set('emoji', '🐉'))], 2);
    expect(heard).toHaveBeenCalledTimes(1);
    stop();
  });
});

describe('every writer of entries reaches the document', () => {
  it('an entry made before the document was ever written does not hide the others', async () => {
    const before = await fn.dbGetCodexEntries(P);
    const made = await fn.dbCreateCodexEntry(P, { name: 'Added in the editor', type: 'item' });
    restart();
    const ids = mergeCodexFromDoc(P, await fn.dbGetCodexEntries(P)).map((e) => e.id);
    expect(ids).toEqual(expect.arrayContaining([made.id, ...before.map((e) => e.id)]));
  });

  it('edits and deletions survive a restart through the document', async () => {
    const [first, second] = await fn.dbGetCodexEntries(P);
    mergeCodexFromDoc(P, await fn.dbGetCodexEntries(P));
    await fn.dbUpdateCodexEntry(first.id, { description: 'Edited in the editor' });
    await fn.dbDeleteCodexEntry(second.id);
    restart();
    // The stale local list stands for another window's memory.
    const merged = mergeCodexFromDoc(P, [first, second]);
    expect(merged.find((e) => e.id === first.id)?.description).toBe('Edited in the editor');
    expect(merged.some((e) => e.id === second.id)).toBe(false);
  });

  it('a change made while a page watches the document is queued for the cloud once', async () => {
    localStorage.setItem(`qs_sync_v2_${P}`, JSON.stringify({ cloudProjectId: 'cloud-1' }));
    const [first] = await fn.dbGetCodexEntries(P);
    const stop = observeCodexDoc(P, 'cloud-1', () => {});
    mergeCodexFromDoc(P, await fn.dbGetCodexEntries(P));
    await crdtOutboxSettled();
    const before = readCrdtOutbox().length;
    await fn.dbUpdateCodexEntry(first.id, { name: 'Once' });
    await crdtOutboxSettled();
    expect(readCrdtOutbox().length - before).toBe(1);
    stop();
    await fn.dbUpdateCodexEntry(first.id, { name: 'Unwatched' });
    await crdtOutboxSettled();
    expect(readCrdtOutbox().length - before).toBe(2);
  });

  it('writes nothing while CRDT sync is off', async () => {
    localStorage.setItem('qs_crdt_sync', '0');
    await fn.dbCreateCodexEntry(P, { name: 'Off' });
    expect(Object.keys(localStorage).filter((key) => key.startsWith('quillstead:crdt:'))).toEqual([]);
  });
});
