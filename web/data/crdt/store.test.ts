import { forgetWindowState } from '@/platform/windowState';
import * as Y from 'yjs';
import { getPersistenceStatus, persistenceStatus } from '../persistence/status';
import { base64ToBytes, bytesToBase64 } from '../../platform/base64';
import { CRDT_STATE_FAULT, crdtLogDocKey, crdtStateStorageKey, crdtUpdateLogKey, readCrdtLocalState, readCrdtUpdateLog } from './localState';
import { CRDT_OUTBOX_KEY, readCrdtOutbox, removeCrdtOutboxEntries } from './outbox';
import { sha256Hex } from './sha256';
import {
  CRDT_COMPACT_DELAY_MS,
  CRDT_LOG_MAX_ENTRIES,
  applyRemoteCrdtUpdates,
  crdtOutboxSettled,
  dropSceneCrdtDocs,
  forgetCrdtDoc,
  getCrdtDoc,
  listChangedCrdtDocs,
  observeCrdtDoc,
  setCrdtHeadSeq,
} from './store';
import { isCrdtSyncEnabled } from './switch';

function type(doc: Y.Doc, text: string) {
  doc.getText('t').insert(doc.getText('t').length, text);
}

/** The text a restart would load: nothing in memory, only what storage holds. */
function textAfterRestart(docType: 'scene' | 'codex', docId: string): string {
  forgetWindowState('crdt store');
  return getCrdtDoc('p', docType, docId).getText('t').toString();
}

afterEach(() => {
  vi.useRealTimers();
  forgetWindowState('crdt store');
  persistenceStatus.clearFault(CRDT_STATE_FAULT);
  persistenceStatus.set('saved');
  vi.restoreAllMocks();
});

describe('isCrdtSyncEnabled', () => {
  it.each([
    [null, true],
    ['0', false],
    ['1', true],
    ['off', true],
    ['', true],
  ])('qs_crdt_sync = %j gives %s', (value, on) => {
    if (value !== null) localStorage.setItem('qs_crdt_sync', value);
    expect(isCrdtSyncEnabled()).toBe(on);
  });

  it('is on when storage cannot be read', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(isCrdtSyncEnabled()).toBe(true);
  });
});

describe('local state', () => {
  it.each([
    ['headSeq as text', { headSeq: '3', stateBase64: '', updatedAt: 'x' }],
    ['missing stateBase64', { headSeq: 1, updatedAt: 'x' }],
    ['updatedAt not text', { headSeq: 1, stateBase64: 'AAA=', updatedAt: 5 }],
    ['no object at all', null],
    ['a list', [1, 'AAA=', 'x']],
  ])('a stored state with %s counts as absent and the document starts empty', (_name, stored) => {
    localStorage.setItem(crdtStateStorageKey('p', 'scene', 's'), JSON.stringify(stored));
    expect(readCrdtLocalState('p', 'scene', 's')).toBeNull();
    expect(getCrdtDoc('p', 'scene', 's').getText('t').toString()).toBe('');
  });

  it('a stored state is read as its three fields, whatever else it carries', () => {
    localStorage.setItem(crdtStateStorageKey('p', 'scene', 's'), JSON.stringify({ headSeq: 2, stateBase64: 'AAA=', updatedAt: 'then', extra: true }));
    expect(readCrdtLocalState('p', 'scene', 's')).toEqual({ headSeq: 2, stateBase64: 'AAA=', updatedAt: 'then' });
  });

  it('a restart rebuilds the document from its stored state', () => {
    const stop = observeCrdtDoc('p', null, 'scene', 's');
    type(getCrdtDoc('p', 'scene', 's'), 'Once upon');
    stop();
    forgetCrdtDoc('p', 'scene', 's');
    expect(getCrdtDoc('p', 'scene', 's').getText('t').toString()).toBe('Once upon');
  });

  it('keeps an undecodable state aside before the document starts empty', () => {
    const key = crdtStateStorageKey('p', 'scene', 'bad');
    const raw = JSON.stringify({ headSeq: 0, stateBase64: bytesToBase64(new Uint8Array([9, 9, 9, 9])), updatedAt: 'x' });
    localStorage.setItem(key, raw);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    getCrdtDoc('p', 'scene', 'bad');
    const kept = Object.keys(localStorage).filter((k) => k.startsWith('quillstead:quarantine:crdt:p:scene:bad:'));
    expect(kept).toHaveLength(1);
    expect(localStorage.getItem(kept[0])).toBe(raw);
  });
});

describe('observeCrdtDoc', () => {
  it('stores the state but queues nothing for a project without a cloud project', async () => {
    const stop = observeCrdtDoc('p', null, 'scene', 's');
    type(getCrdtDoc('p', 'scene', 's'), 'abc');
    await crdtOutboxSettled();
    expect(localStorage.getItem(CRDT_OUTBOX_KEY)).toBeNull();
    expect(listChangedCrdtDocs()).toEqual([{ projectId: 'p', docType: 'scene', docId: 's' }]);
    stop();
    expect(textAfterRestart('scene', 's')).toBe('abc');
  });

  it('queues each local update of a cloud project in order, with its digest and size', async () => {
    const updates: Uint8Array[] = [];
    const doc = getCrdtDoc('p', 'codex', 'codex');
    doc.on('update', (u: Uint8Array) => updates.push(u));
    const stop = observeCrdtDoc('p', 'cloud-1', 'codex', 'codex');
    type(doc, 'a');
    type(doc, 'bb');
    type(doc, 'ccc');
    await crdtOutboxSettled();
    const outbox = readCrdtOutbox();
    expect(outbox.map((e) => e.updateBase64)).toEqual(updates.map(bytesToBase64));
    for (const [i, entry] of outbox.entries()) {
      expect(entry).toMatchObject({ projectId: 'p', cloudProjectId: 'cloud-1', docType: 'codex', docId: 'codex' });
      expect(entry.sizeBytes).toBe(updates[i].byteLength);
      expect(entry.sha256).toBe(await sha256Hex(updates[i]));
      expect(entry.sha256).toMatch(/^[0-9a-f]{64}$/);
    }
    stop();
  });

  it('turns the save status to "error" when a state write fails, and back when one succeeds', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const stop = observeCrdtDoc('p', null, 'scene', 's');
    const doc = getCrdtDoc('p', 'scene', 's');
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('quota', 'QuotaExceededError');
    });
    type(doc, 'lost?');
    expect(getPersistenceStatus()).toBe('error');
    setItem.mockRestore();
    // The change that never reached storage must come along with this one.
    type(doc, ' no');
    expect(getPersistenceStatus()).toBe('saved');
    stop();
    expect(textAfterRestart('scene', 's')).toBe('lost? no');
  });

  it('a forgotten document that is still edited merges its state instead of replacing the new one', () => {
    const old = getCrdtDoc('p', 'scene', 's');
    observeCrdtDoc('p', null, 'scene', 's');
    type(old, 'old ');
    forgetCrdtDoc('p', 'scene', 's');
    const fresh = getCrdtDoc('p', 'scene', 's');
    observeCrdtDoc('p', null, 'scene', 's');
    fresh.getText('t').insert(0, 'new ');
    type(old, 'still typing');
    const text = textAfterRestart('scene', 's');
    expect(text).toContain('new ');
    expect(text).toContain('still typing');
  });
});

describe('the update log', () => {
  const stateAlone = () => {
    const doc = new Y.Doc();
    Y.applyUpdate(doc, base64ToBytes(readCrdtLocalState('p', 'scene', 's')!.stateBase64));
    return doc.getText('t').toString();
  };

  it('keeps every keystroke a crash could cut short, before any full write', () => {
    vi.useFakeTimers();
    observeCrdtDoc('p', null, 'scene', 's');
    const doc = getCrdtDoc('p', 'scene', 's');
    for (const key of 'Once upon') type(doc, key);
    expect(readCrdtLocalState('p', 'scene', 's')).toBeNull();
    expect(readCrdtUpdateLog('p', 'scene', 's')).toHaveLength('Once upon'.length);
    expect(textAfterRestart('scene', 's')).toBe('Once upon');
  });

  it('stores a keystroke as one new key holding just its update, reading nothing of what is logged', () => {
    vi.useFakeTimers();
    observeCrdtDoc('p', null, 'scene', 's');
    const doc = getCrdtDoc('p', 'scene', 's');
    type(doc, 'Long enough text already logged. '.repeat(20));
    const reads = vi.spyOn(Storage.prototype, 'getItem');
    const writes = vi.spyOn(Storage.prototype, 'setItem');
    let update: Uint8Array = new Uint8Array();
    doc.once('update', (u: Uint8Array) => (update = u));
    type(doc, 'x');
    expect(reads.mock.calls.filter(([key]) => key.startsWith(crdtStateStorageKey('p', 'scene', 's')))).toEqual([]);
    expect(writes).toHaveBeenCalledTimes(1);
    const [key, value] = writes.mock.calls[0];
    expect(crdtLogDocKey(key)).toBe('p:scene:s');
    expect(value).toBe(bytesToBase64(update));
  });

  it('reads the single-list log of an older store, and lets it go once the state holds it', () => {
    vi.useFakeTimers();
    const older = new Y.Doc();
    const updates: string[] = [];
    older.on('update', (u: Uint8Array) => updates.push(bytesToBase64(u)));
    type(older, 'Kept ');
    type(older, 'from before');
    localStorage.setItem(crdtUpdateLogKey('p', 'scene', 's'), JSON.stringify(updates));
    observeCrdtDoc('p', null, 'scene', 's');
    type(getCrdtDoc('p', 'scene', 's'), '.');
    expect(readCrdtUpdateLog('p', 'scene', 's')).toHaveLength(3);
    vi.advanceTimersByTime(CRDT_COMPACT_DELAY_MS);
    expect(localStorage.getItem(crdtUpdateLogKey('p', 'scene', 's'))).toBeNull();
    expect(readCrdtUpdateLog('p', 'scene', 's')).toEqual([]);
    expect(stateAlone()).toBe('Kept from before.');
  });

  it.each([
    ['a pause in typing', 3, CRDT_COMPACT_DELAY_MS],
    ['a log grown long', CRDT_LOG_MAX_ENTRIES, 0],
  ])('%s writes the full state in its stored form and lets the log go', (_name, keys, waitMs) => {
    vi.useFakeTimers();
    applyRemoteCrdtUpdates('p', 'scene', 's', [], 4);
    observeCrdtDoc('p', null, 'scene', 's');
    const doc = getCrdtDoc('p', 'scene', 's');
    for (let i = 0; i < keys; i += 1) type(doc, 'x');
    vi.advanceTimersByTime(waitMs);
    expect(readCrdtUpdateLog('p', 'scene', 's')).toEqual([]);
    expect(Object.keys(localStorage).filter((k) => k.includes('#updates'))).toEqual([]);
    expect(readCrdtLocalState('p', 'scene', 's')!.headSeq).toBe(4);
    expect(stateAlone()).toBe('x'.repeat(keys));
  });

  it('a log left by an earlier document of the key is joined into the next full state', () => {
    vi.useFakeTimers();
    const stop = observeCrdtDoc('p', null, 'scene', 's');
    type(getCrdtDoc('p', 'scene', 's'), 'first ');
    stop();
    forgetCrdtDoc('p', 'scene', 's');
    vi.advanceTimersByTime(CRDT_COMPACT_DELAY_MS);
    expect(readCrdtUpdateLog('p', 'scene', 's')).toHaveLength(1);
    observeCrdtDoc('p', null, 'scene', 's');
    type(getCrdtDoc('p', 'scene', 's'), 'second');
    vi.advanceTimersByTime(CRDT_COMPACT_DELAY_MS);
    expect(stateAlone()).toBe('first second');
  });
});

describe('remote updates', () => {
  function remoteUpdate(text: string): Uint8Array {
    const other = new Y.Doc();
    other.getText('t').insert(0, text);
    return Y.encodeStateAsUpdate(other);
  }

  it('advance headSeq, reach onRemote and add nothing to the outbox or the changed set', async () => {
    const onRemote = vi.fn();
    const stop = observeCrdtDoc('p', 'cloud-1', 'scene', 's', onRemote);
    applyRemoteCrdtUpdates('p', 'scene', 's', [remoteUpdate('from server')], 7);
    await crdtOutboxSettled();
    expect(onRemote).toHaveBeenCalledTimes(1);
    expect(readCrdtLocalState('p', 'scene', 's')!.headSeq).toBe(7);
    expect(readCrdtOutbox()).toEqual([]);
    expect(listChangedCrdtDocs()).toEqual([]);
    setCrdtHeadSeq('p', 'scene', 's', 9);
    expect(readCrdtLocalState('p', 'scene', 's')!.headSeq).toBe(9);
    stop();
  });

  it('keep the updates before a malformed one, leave headSeq and rethrow', () => {
    applyRemoteCrdtUpdates('p', 'scene', 's', [remoteUpdate('one')], 3);
    expect(() => applyRemoteCrdtUpdates('p', 'scene', 's', [remoteUpdate('two'), new Uint8Array([255, 1, 2])], 5)).toThrow();
    const state = readCrdtLocalState('p', 'scene', 's')!;
    expect(state.headSeq).toBe(3);
    forgetCrdtDoc('p', 'scene', 's');
    expect(getCrdtDoc('p', 'scene', 's').getText('t').toString()).toContain('two');
  });
});

describe('outbox and drops', () => {
  it('removeCrdtOutboxEntries with an empty set leaves the stored text untouched', () => {
    localStorage.setItem(CRDT_OUTBOX_KEY, '[ {"id":"a"} ]');
    removeCrdtOutboxEntries(new Set());
    expect(localStorage.getItem(CRDT_OUTBOX_KEY)).toBe('[ {"id":"a"} ]');
    removeCrdtOutboxEntries(new Set(['a']));
    expect(localStorage.getItem(CRDT_OUTBOX_KEY)).toBe('[]');
  });

  it('dropSceneCrdtDocs removes the document, its mark, its state and log, and stops its observers', () => {
    vi.useFakeTimers();
    observeCrdtDoc('p', null, 'scene', 's');
    const doc = getCrdtDoc('p', 'scene', 's');
    type(doc, 'x');
    dropSceneCrdtDocs('p', ['s']);
    expect(listChangedCrdtDocs()).toEqual([]);
    type(doc, 'after drop');
    vi.advanceTimersByTime(CRDT_COMPACT_DELAY_MS);
    expect(readCrdtLocalState('p', 'scene', 's')).toBeNull();
    expect(readCrdtUpdateLog('p', 'scene', 's')).toEqual([]);
  });
});

describe('base64', () => {
  it('round-trips a state larger than one conversion chunk', () => {
    const bytes = new Uint8Array(200_000).map((_, i) => (i * 31) % 256);
    expect(Buffer.from(base64ToBytes(bytesToBase64(bytes))).equals(Buffer.from(bytes))).toBe(true);
  });
});
