import mitt from 'mitt';
import type { AppEvents } from '../events';
import { QueryCache } from '../queryCache';
import { AutoBackup } from './autoBackup';
import { createDomainRegistry, domainRegistry, storageKeyFor } from './domains';
import { PersistenceEngine, FLUSH_DEBOUNCE_MS, SAFETY_INTERVAL_MS } from './engine';
import { JOURNAL_KEY } from './journal';
import { StatusBoard, type PersistenceStatus } from './status';
import { readDomain } from './storedDomains';

const env = (data: unknown) => JSON.stringify({ schemaVersion: 1, savedAt: '2025-01-01T00:00:00.000Z', data });

/** One window: an engine over the shared jsdom storage, with its memory in `memory`. */
function makeWindow(readLater: string[] = [], storage?: () => Storage) {
  const status = new StatusBoard();
  const statuses: PersistenceStatus[] = [];
  status.subscribe((s) => statuses.push(s));
  const engine = new PersistenceEngine({
    storage,
    registry: createDomainRegistry(),
    status,
    cache: new QueryCache(),
    events: mitt<AppEvents>(),
    backup: new AutoBackup({ canWrite: () => 'detached', fs: {} as never, storage: () => localStorage }),
  });
  const memory = engine.loadAllDomains({ readLater });
  for (const { id } of engine.registry.list()) {
    engine.registerDomainGetter(id, () => memory[id]);
    engine.registerDomainReceiver(id, (value) => {
      memory[id] = value;
    });
  }
  const edit = (id: string, value: unknown) => {
    memory[id] = value;
    engine.markDomainDirty(id);
    engine.scheduleFlush();
  };
  return { engine, memory, status, statuses, edit };
}

/** A domain's stored value, whatever its layout; null when nothing is stored. */
const stored = (id: string) => {
  const found = readDomain(domainRegistry.get(id)!, localStorage);
  return found.kind === 'ok' ? found.value : null;
};

const realSetItem = Storage.prototype.setItem;
let setItem: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  for (const method of ['debug', 'info', 'warn', 'error'] as const) vi.spyOn(console, method).mockImplementation(() => {});
  setItem = vi.spyOn(Storage.prototype, 'setItem');
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const writtenKeys = () => setItem.mock.calls.map((c: unknown[]) => c[0] as string);

describe('loading', () => {
  it('gives defaults for missing domains and stored data for valid ones', () => {
    localStorage.setItem(storageKeyFor('chapters'), env([{ id: 's1' }]));
    const { memory } = makeWindow();
    expect(memory.chapters).toEqual([{ id: 's1' }]);
    expect(memory.canvas).toEqual({ nodes: [], edges: [] });
    expect(memory['ai-settings']).toBeNull();
    expect(Object.keys(memory)).toHaveLength(17);
  });

  it.each([
    ['text that is not JSON', 'codex', '{"schemaVersion":1,"data":[{"id":"c1"', 'codex: parse error', []],
    ['a list where an object belongs', 'ai-settings', env([{ provider: 'OpenAI' }]), 'ai-settings: validation failed, using default', null],
  ])('keeps %s aside before the default can overwrite it, and says where', (_n, id, raw, warning, fallback) => {
    localStorage.setItem(storageKeyFor(id), raw);
    const { engine, memory, edit } = makeWindow();
    expect(memory[id]).toEqual(fallback);
    const warnings = (console.warn as unknown as { mock: { calls: string[][] } }).mock.calls.map((c) => c[0]);
    expect(warnings.some((w) => w.includes(warning))).toBe(true);
    const keptKey = Object.keys(localStorage).find((k) => k.startsWith(`quillstead:quarantine:domain:${id}:`))!;
    expect(warnings.some((w) => w.includes(`kept under ${keptKey}`))).toBe(true);

    edit(id, id === 'codex' ? [{ id: 'new' }] : { provider: 'Ollama' });
    engine.flushNow();
    expect(localStorage.getItem(keptKey)).toBe(raw);
    // A second start with the same corrupt text does not add a second copy.
    localStorage.setItem(storageKeyFor(id), raw);
    makeWindow();
    expect(Object.keys(localStorage).filter((k) => k.startsWith(`quillstead:quarantine:domain:${id}:`))).toHaveLength(1);
  });
});

describe('a domain read at first use', () => {
  const getItem = () => vi.spyOn(Storage.prototype, 'getItem');
  /** Reads of the domain's keys: its own and, stored per record, each record's. */
  const readsOf = (spy: ReturnType<typeof getItem>, id: string) =>
    spy.mock.calls.filter(([key]) => key === storageKeyFor(id) || String(key).startsWith(`${storageKeyFor(id)}/`)).length;

  it('is left out of the load and read once, into its receiver, when first asked for', () => {
    localStorage.setItem(storageKeyFor('scene-records'), env([{ id: 'r1' }]));
    const spy = getItem();
    const { engine, memory } = makeWindow(['scene-records']);
    expect('scene-records' in memory).toBe(false);
    expect(readsOf(spy, 'scene-records')).toBe(0);
    engine.ensureDomainLoaded('scene-records');
    const readsAtFirstUse = readsOf(spy, 'scene-records');
    expect(readsAtFirstUse).toBeGreaterThan(0);
    engine.ensureDomainLoaded('scene-records');
    expect(memory['scene-records']).toEqual([{ id: 'r1' }]);
    expect(readsOf(spy, 'scene-records')).toBe(readsAtFirstUse);
    engine.dispose();
  });

  it("takes another window's write before its first use as what it reads", async () => {
    const a = makeWindow();
    const b = makeWindow(['scene-records']);
    b.engine.installFlushTriggers(window);
    a.edit('scene-records', [{ id: 'r2' }]);
    await a.engine.flushDirtyDomains();
    window.dispatchEvent(new StorageEvent('storage', { key: `${storageKeyFor('scene-records')}/r2`, storageArea: localStorage }));
    expect(b.memory['scene-records']).toEqual([{ id: 'r2' }]);
    const spy = getItem();
    b.engine.ensureDomainLoaded('scene-records');
    expect(readsOf(spy, 'scene-records')).toBe(0);
    b.engine.dispose();
    a.engine.dispose();
  });
});

describe('flushing', () => {
  it('with nothing dirty writes nothing, keeps no journal and leaves the status', async () => {
    const { engine, statuses } = makeWindow();
    setItem.mockClear();
    expect(await engine.flushDirtyDomains()).toEqual({ ok: true, written: [] });
    expect(writtenKeys()).toEqual([]);
    expect(statuses).toEqual([]);
  });

  it('writes only the dirty domains under a journal, then removes it', async () => {
    const { engine, edit, statuses } = makeWindow();
    setItem.mockClear();
    edit('chapters', [{ id: 's1' }]);
    edit('timeline', { rows: [{ id: 'r' }], placements: [] });
    expect(await engine.persistenceFlushSync()).toEqual({ ok: true, written: ['chapters', 'timeline'] });
    expect(writtenKeys()).toEqual([JOURNAL_KEY, storageKeyFor('chapters'), storageKeyFor('timeline')]);
    expect(localStorage.getItem(JOURNAL_KEY)).toBeNull();
    expect(statuses).toEqual(['dirty', 'saving', 'saved']);
    expect(stored('timeline')).toEqual({ rows: [{ id: 'r' }], placements: [] });
  });

  it('a failure is reported to the caller, keeps every mark and leaves a "failed" journal', async () => {
    const { engine, edit, memory, status } = makeWindow();
    edit('chapters', [{ id: 'c1' }]);
    const cyclic: Record<string, unknown> = { id: 'x' };
    cyclic.self = cyclic;
    edit('codex', [cyclic]);
    edit('acts', [{ id: 'a1' }]);
    const result = await engine.flushDirtyDomains();
    expect(result.ok).toBe(false);
    expect(result.written).toEqual(['chapters']);
    expect(result.error).toMatch(/codex: save data contained non-serializable values/);
    expect(status.current).toBe('error');
    expect(JSON.parse(localStorage.getItem(JOURNAL_KEY)!)).toMatchObject({
      domains: ['chapters', 'codex', 'acts'],
      status: 'failed',
      error: result.error,
    });
    expect(stored('chapters')).toEqual([{ id: 'c1' }]);
    expect(stored('acts')).toBeNull();
    expect(engine.getDirtyDomains()).toEqual(['chapters', 'codex', 'acts']);

    memory.codex = [{ id: 'x' }];
    expect((await engine.flushDirtyDomains()).ok).toBe(true);
    expect(status.current).toBe('saved');
    expect(localStorage.getItem(JOURNAL_KEY)).toBeNull();
  });

  it('refuses to write a value its domain would reject', async () => {
    const { engine, edit } = makeWindow();
    edit('chapters', { not: 'a list' });
    const result = await engine.flushDirtyDomains();
    expect(result).toMatchObject({ ok: false, error: '[persistence] chapters: pre-write validation failed — refusing to write corrupt data' });
  });

  it('a storage fault in the middle fails the flush; lifting it lets the next flush write all', async () => {
    const { engine, edit, status } = makeWindow();
    edit('projects', [{ id: 'p' }]);
    edit('scene-records', [{ id: 's', content: 'x'.repeat(10) }]);
    setItem.mockImplementation(function (this: Storage, key: string, value: string) {
      if (key.startsWith(`${storageKeyFor('scene-records')}/`)) throw new DOMException('quota', 'QuotaExceededError');
      return realSetItem.call(this, key, value);
    });
    expect((await engine.flushDirtyDomains()).ok).toBe(false);
    expect(status.current).toBe('error');
    expect(stored('projects')).toEqual([{ id: 'p' }]);
    setItem.mockRestore();
    expect(await engine.flushDirtyDomains()).toEqual({ ok: true, written: ['projects', 'scene-records'] });
  });
});

describe('timers', () => {
  it('writes 2000 ms after a change, at the latest 2000 ms after the first of a steady run, and retries every 60000 ms while dirty', async () => {
    vi.useFakeTimers();
    const { engine, edit } = makeWindow();
    engine.installFlushTriggers(window);
    edit('sessions', [{ id: 'w1' }]);
    await vi.advanceTimersByTimeAsync(FLUSH_DEBOUNCE_MS - 1);
    expect(stored('sessions')).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(stored('sessions')).toHaveLength(1);
    // Changes every 500 ms never wait longer than the delay for their write.
    for (let n = 2; n <= 9; n += 1) {
      edit('sessions', Array.from({ length: n }, (_, i) => ({ id: `w${i + 1}` })));
      await vi.advanceTimersByTimeAsync(500);
      if (n === 5) expect(stored('sessions')).toHaveLength(5);
    }
    await vi.advanceTimersByTimeAsync(FLUSH_DEBOUNCE_MS);
    expect(stored('sessions')).toHaveLength(9);

    engine.markDomainDirty('acts'); // marked without a debounce: only the interval picks it up
    expect(stored('acts')).toBeNull();
    await vi.advanceTimersByTimeAsync(SAFETY_INTERVAL_MS);
    expect(stored('acts')).toEqual([]);
    engine.dispose();
  });

  it('flushes at once when the window is hidden', () => {
    const { engine, edit } = makeWindow();
    engine.installFlushTriggers(window);
    edit('fingerprints', [{ id: 1 }]);
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    expect(stored('fingerprints')).toEqual([{ id: 1 }]);
    engine.dispose();
  });
});

describe('restore', () => {
  it.each([
    ['an unknown domain', [['chapters', []], ['nope', []]], '[persistence] restore: unknown domain "nope"'],
    ['an invalid value', [['chapters', []], ['canvas', { nodes: [] }]], '[persistence] restore: canvas validation failed'],
  ] as const)('with %s writes nothing, not even a journal, and throws', (_n, entries, message) => {
    const { engine } = makeWindow();
    setItem.mockClear();
    expect(() => engine.restoreDomains(entries)).toThrow(message);
    expect(writtenKeys()).toEqual([]);
  });

  it('rolls every key back on failure and keeps the dirty marks it had before', async () => {
    localStorage.setItem(storageKeyFor('chapters'), env([{ id: 'old' }]));
    const { engine, edit, status } = makeWindow();
    edit('chapters', [{ id: 'old' }, { id: 'unsaved' }]);
    edit('sessions', [{ id: 'w' }]);
    setItem.mockImplementation(function (this: Storage, key: string, value: string) {
      if (key === storageKeyFor('codex')) throw new DOMException('quota', 'QuotaExceededError');
      return realSetItem.call(this, key, value);
    });
    expect(() =>
      engine.restoreDomains([
        ['chapters', [{ id: 'restored' }]],
        ['codex', [{ id: 'k' }]],
      ]),
    ).toThrow('quota');
    setItem.mockRestore();
    expect(stored('chapters')).toEqual([{ id: 'old' }]);
    expect(localStorage.getItem(storageKeyFor('codex'))).toBeNull();
    expect(engine.getDirtyDomains().sort()).toEqual(['chapters', 'sessions']);
    expect(status.current).toBe('error');
    expect(JSON.parse(localStorage.getItem(JOURNAL_KEY)!).status).toBe('failed');
  });

  it('a successful restore drops the restored marks and reports progress up to 1', async () => {
    const { engine, edit, status } = makeWindow();
    edit('chapters', [{ id: 'stale' }]);
    edit('sessions', [{ id: 'w' }]);
    const progress: number[] = [];
    await engine.restoreDomainsWithProgress(
      [
        ['chapters', [{ id: 'r1' }]],
        ['acts', [{ id: 'a1' }]],
      ],
      { onProgress: (f) => progress.push(f) },
    );
    expect(progress).toEqual([0.45, 0.9, 1]);
    expect(stored('chapters')).toEqual([{ id: 'r1' }]);
    expect(engine.getDirtyDomains()).toEqual(['sessions']);
    expect(status.current).toBe('dirty');
    engine.dispose();
  });

  it('a stale write from this window after a restore merges into the restored data', async () => {
    const { engine, edit, memory } = makeWindow();
    engine.restoreDomains([['codex', [{ id: 'from-backup' }]]]);
    edit('codex', [...(memory.codex as unknown[]), { id: 'typed-before-reload' }]);
    await engine.flushDirtyDomains();
    expect(stored('codex')).toEqual([{ id: 'from-backup' }, { id: 'typed-before-reload' }]);
    engine.dispose();
  });
});

describe('journal', () => {
  it.each([
    ['none', null, null],
    ['unparsable', '{', null],
    ['pending', JSON.stringify({ startedAt: 't', domains: ['scenes'], status: 'pending' }), 'pending'],
    ['failed', JSON.stringify({ startedAt: 't', domains: ['scenes'], status: 'failed', error: 'quota' }), 'failed'],
    ['unknown status', JSON.stringify({ startedAt: 't', domains: [], status: 'done' }), null],
  ])('%s journal reads as %s', (_n, raw, expected) => {
    if (raw !== null) localStorage.setItem(JOURNAL_KEY, raw);
    const { engine } = makeWindow();
    expect(engine.detectInterruptedSave()?.status ?? null).toBe(expected);
  });

  it('recovery rewrites the named domains but never a default that replaced unreadable data', async () => {
    localStorage.setItem(storageKeyFor('chapters'), env([{ id: 's' }]));
    localStorage.setItem(storageKeyFor('scene-records'), 'garbage');
    localStorage.setItem(JOURNAL_KEY, JSON.stringify({ startedAt: 't', domains: ['chapters', 'scene-records'], status: 'failed', error: 'x' }));
    const { engine } = makeWindow();
    setItem.mockClear();
    expect(await engine.recoverFromJournal()).toBe(true);
    expect(writtenKeys()).toEqual([storageKeyFor('chapters')]);
    expect(localStorage.getItem(storageKeyFor('scene-records'))).toBe('garbage');
    expect(localStorage.getItem(JOURNAL_KEY)).toBeNull();
  });
});

describe('a failed save found at start', () => {
  const earlier = { startedAt: '2025-03-01T10:00:00.000Z', domains: ['scenes', 'chapters'], status: 'failed', error: 'QuotaExceededError' };
  const journal = () => JSON.parse(localStorage.getItem(JOURNAL_KEY) ?? 'null');

  it.each([
    ['a flush', (w: ReturnType<typeof makeWindow>) => void w.engine.flushNow()],
    ['a restore', (w: ReturnType<typeof makeWindow>) => w.engine.restoreDomains([['codex', [{ id: 'from-backup' }]]])],
  ])('stays as it was through %s that ends well, until the writer answers it', (_n, write) => {
    localStorage.setItem(JOURNAL_KEY, JSON.stringify(earlier));
    const w = makeWindow();
    w.edit('comment-categories', [{ id: 'cat' }]);
    setItem.mockClear();
    write(w);
    expect(writtenKeys()).not.toContain(JOURNAL_KEY);
    expect(journal()).toEqual(earlier);
    // The next start still finds it, and offers it.
    expect(makeWindow().engine.detectInterruptedSave()).toEqual(earlier);
    w.engine.dispose();
  });

  it.each([
    ['Discard', (w: ReturnType<typeof makeWindow>) => w.engine.discardPersistenceJournal()],
    ['Keep', (w: ReturnType<typeof makeWindow>) => w.engine.recoverFromJournal()],
  ])('once answered by %s, goes, and later flushes write and remove their own journal again', async (_n, answer) => {
    localStorage.setItem(storageKeyFor('chapters'), env([{ id: 's' }]));
    localStorage.setItem(JOURNAL_KEY, JSON.stringify(earlier));
    const w = makeWindow();
    expect(w.engine.detectInterruptedSave()).toEqual(earlier);
    await answer(w);
    expect(journal()).toBeNull();
    w.edit('timeline', { rows: [], placements: [] });
    setItem.mockClear();
    expect(w.engine.flushNow().ok).toBe(true);
    expect(writtenKeys()[0]).toBe(JOURNAL_KEY);
    expect(journal()).toBeNull();
    w.engine.dispose();
  });

  it('a flush that fails while it stands names its domains and the earlier ones, and a later clean flush leaves that', () => {
    localStorage.setItem(JOURNAL_KEY, JSON.stringify(earlier));
    const w = makeWindow();
    const cyclic: Record<string, unknown> = { id: 'x' };
    cyclic.self = cyclic;
    w.edit('codex', [cyclic]);
    expect(w.engine.flushNow().ok).toBe(false);
    expect(journal()).toMatchObject({ status: 'failed', domains: ['scenes', 'chapters', 'codex'] });
    w.edit('codex', [{ id: 'x' }]);
    expect(w.engine.flushNow().ok).toBe(true);
    expect(journal()).toMatchObject({ status: 'failed', domains: ['scenes', 'chapters', 'codex'] });
    w.engine.dispose();
  });

  it.each([
    ['"pending" one found at start (the window died while writing)', { startedAt: 't', domains: ['scenes'], status: 'pending' }],
    ['failure of this window\'s own', null],
  ])('a %s is removed by the next flush that ends well', (_n, found) => {
    if (found) localStorage.setItem(JOURNAL_KEY, JSON.stringify(found));
    const w = makeWindow();
    if (!found) {
      const cyclic: Record<string, unknown> = { id: 'x' };
      cyclic.self = cyclic;
      w.edit('codex', [cyclic]);
      expect(w.engine.flushNow().ok).toBe(false);
      expect(journal()).toMatchObject({ status: 'failed', domains: ['codex'] });
      w.edit('codex', [{ id: 'x' }]);
    } else {
      w.edit('chapters', [{ id: 's' }]);
    }
    expect(w.engine.flushNow().ok).toBe(true);
    expect(journal()).toBeNull();
    w.engine.dispose();
  });
});

describe('windows sharing one storage', () => {
  const announce = (id: string) =>
    window.dispatchEvent(new StorageEvent('storage', { key: storageKeyFor(id), storageArea: localStorage }));

  it('a window with no unsaved change takes over what another window wrote', async () => {
    const a = makeWindow();
    const b = makeWindow();
    b.engine.installFlushTriggers(window);
    a.edit('comments', [{ id: 'c1', body: 'from A' }]);
    await a.engine.flushDirtyDomains();
    announce('comments');
    expect(b.memory.comments).toEqual([{ id: 'c1', body: 'from A' }]);
    expect(b.engine.getDirtyDomains()).toEqual([]);
    b.engine.dispose();
    a.engine.dispose();
  });

  it('where both changed a domain, the later writer merges and nothing is dropped', async () => {
    localStorage.setItem(storageKeyFor('chapters'), env([{ id: 's1', status: 'draft' }]));
    const a = makeWindow();
    const b = makeWindow();
    a.edit('chapters', [{ id: 's1', status: 'revised' }, { id: 'a-new' }]);
    b.edit('chapters', [{ id: 's1', status: 'draft' }, { id: 'b-new' }]);
    await a.engine.flushDirtyDomains();
    // B's storage event has not arrived yet: the write itself notices and merges.
    await b.engine.flushDirtyDomains();
    expect(stored('chapters')).toEqual([{ id: 's1', status: 'revised' }, { id: 'a-new' }, { id: 'b-new' }]);
    expect(b.memory.chapters).toEqual(stored('chapters'));
    a.engine.dispose();
    b.engine.dispose();
  });

  /** The shared storage as the desktop store offers it, with compare-and-set; `beforeSwap` runs once, just before the next swap is judged. */
  function swappingStorage() {
    const swaps: boolean[] = [];
    const hooks = { beforeSwap: null as (() => void) | null };
    const storage = {
      getItem: (key: string) => localStorage.getItem(key),
      setItem: (key: string, value: string) => localStorage.setItem(key, value),
      removeItem: (key: string) => localStorage.removeItem(key),
      key: (index: number) => localStorage.key(index),
      get length() {
        return localStorage.length;
      },
      compareAndSetItem(key: string, expected: string | null, value: string) {
        const other = hooks.beforeSwap;
        hooks.beforeSwap = null;
        other?.();
        const matched = localStorage.getItem(key) === expected;
        if (matched) localStorage.setItem(key, value);
        swaps.push(matched);
        return matched;
      },
    } as unknown as Storage;
    return { storage: () => storage, swaps, hooks };
  }
  const conflictKeys = () => Object.keys(localStorage).filter((k) => k.includes('conflict'));

  it("with the desktop store's compare-and-set, a write another window lands between this read and this write is merged, not overwritten", async () => {
    localStorage.setItem(storageKeyFor('chapters'), env([{ id: 's1' }]));
    const { storage, swaps, hooks } = swappingStorage();
    const a = makeWindow([], storage);
    const b = makeWindow();
    a.edit('chapters', [{ id: 's1', title: 'by A' }]);
    b.edit('chapters', [{ id: 's1' }, { id: 'b-new' }]);
    hooks.beforeSwap = () => void b.engine.flushDirtyDomains();
    await a.engine.flushDirtyDomains();
    // B's storage event has not reached A: the refused swap alone made A merge.
    expect(swaps).toEqual([false, true]);
    expect(stored('chapters')).toEqual([{ id: 's1', title: 'by A' }, { id: 'b-new' }]);
    expect(a.memory.chapters).toEqual(stored('chapters'));
    expect(conflictKeys()).toEqual([]);
    a.engine.dispose();
    b.engine.dispose();
  });

  it("a swap refused after a merge merges the other window's next write from the text it merged, keeping each window's own change", async () => {
    localStorage.setItem(storageKeyFor('chapters'), env([{ id: 'a', n: 0 }, { id: 'b', n: 0 }]));
    const { storage, swaps, hooks } = swappingStorage();
    const a = makeWindow([], storage);
    const b = makeWindow([], storage);
    const bump = (w: typeof a, id: string) => w.edit('chapters', (w.memory.chapters as { id: string; n: number }[]).map((s) => (s.id === id ? { ...s, n: s.n + 1 } : s)));
    // B saves its scene twice while A writes: once before A's read, once between A's merge and A's swap.
    bump(b, 'b');
    await b.engine.flushDirtyDomains();
    bump(a, 'a');
    hooks.beforeSwap = () => {
      bump(b, 'b');
      void b.engine.flushDirtyDomains();
    };
    await a.engine.flushDirtyDomains();
    expect(swaps.slice(-2)).toEqual([false, true]);
    expect(stored('chapters')).toEqual([{ id: 'a', n: 1 }, { id: 'b', n: 2 }]);
    expect(a.memory.chapters).toEqual(stored('chapters'));
    expect(conflictKeys()).toEqual([]);
    a.engine.dispose();
    b.engine.dispose();
  });

  it('over a store that swaps keys, a window that wrote twice since ours is merged from our own write, not as a stranger', async () => {
    localStorage.setItem(storageKeyFor('chapters'), env([{ id: 'a', n: 0 }, { id: 'b', n: 0 }]));
    const { storage } = swappingStorage();
    const a = makeWindow([], storage);
    const b = makeWindow([], storage);
    a.edit('chapters', [{ id: 'a', n: 1 }, { id: 'b', n: 0 }]);
    await a.engine.flushDirtyDomains();
    // B hears nothing of A (its events are late) and saves twice: the second write's parent is B's own first.
    b.edit('chapters', [{ id: 'a', n: 0 }, { id: 'b', n: 1 }]);
    await b.engine.flushDirtyDomains();
    b.edit('chapters', (b.memory.chapters as { id: string; n: number }[]).map((s) => (s.id === 'b' ? { ...s, n: 2 } : s)));
    await b.engine.flushDirtyDomains();
    a.edit('chapters', [{ id: 'a', n: 2 }, { id: 'b', n: 0 }]);
    await a.engine.flushDirtyDomains();
    expect(stored('chapters')).toEqual([{ id: 'a', n: 2 }, { id: 'b', n: 2 }]);
    expect(conflictKeys()).toEqual([]);
    a.engine.dispose();
    b.engine.dispose();
  });

  it('a storage event for a dirty domain merges at once and keeps the domain dirty', () => {
    localStorage.setItem(storageKeyFor('codex'), env([{ id: 'k', name: 'Ann' }]));
    const a = makeWindow();
    const b = makeWindow();
    b.engine.installFlushTriggers(window);
    b.edit('codex', [{ id: 'k', name: 'Anna' }]);
    a.edit('codex', [{ id: 'k', name: 'Annie' }, { id: 'k2' }]);
    a.engine.flushNow();
    announce('codex');
    expect(b.memory.codex).toEqual([{ id: 'k', name: 'Anna' }, { id: 'k2' }]);
    expect(b.engine.getDirtyDomains()).toEqual(['codex']);
    const conflictKey = Object.keys(localStorage).find((k) => k.startsWith('quillstead:quarantine:conflict:codex:'))!;
    expect(JSON.parse(localStorage.getItem(conflictKey)!)).toEqual([{ id: 'k', name: 'Annie' }]);
    b.engine.dispose();
  });
});

/**
 * A browser whose tabs see each other's writes late, as Chromium's do: each
 * tab reads its own copy, writes reach the shared store at once and the other
 * tabs' copies only when `deliver` hands them over, in the store's order. A
 * tab that wrote a key after a change it has not yet been handed keeps its
 * own value (the store ends with it too).
 */
class LateBrowser {
  private store = new Map<string, string>();
  private seq = 0;
  private queue: { seq: number; from: LateTab; key: string; value: string | null }[] = [];
  readonly tabs: LateTab[] = [];

  write(from: LateTab, key: string, value: string | null) {
    this.seq += 1;
    if (value === null) this.store.delete(key);
    else this.store.set(key, value);
    from.ownWrites.set(key, this.seq);
    this.queue.push({ seq: this.seq, from, key, value });
  }

  /** Hands every write made so far to the other tabs, then lets each tab's engine hear of it. */
  deliver() {
    while (this.queue.length) {
      const { seq, from, key, value } = this.queue.shift()!;
      for (const tab of this.tabs) {
        if (tab === from || (tab.ownWrites.get(key) ?? 0) > seq) continue;
        if (value === null) tab.view.delete(key);
        else tab.view.set(key, value);
        tab.heard(key);
      }
    }
  }

  stored(key: string) {
    return this.store.get(key) ?? null;
  }
}

class LateTab {
  readonly view = new Map<string, string>();
  readonly ownWrites = new Map<string, number>();
  heard: (key: string) => void = () => {};
  constructor(private readonly browser: LateBrowser) {
    browser.tabs.push(this);
  }
  readonly storage = {
    getItem: (key: string) => this.view.get(key) ?? null,
    setItem: (key: string, value: string) => {
      this.view.set(key, String(value));
      this.browser.write(this, key, String(value));
    },
    removeItem: (key: string) => {
      this.view.delete(key);
      this.browser.write(this, key, null);
    },
    key: (i: number) => [...this.view.keys()][i] ?? null,
    get length() {
      return 0;
    },
    clear: () => {},
  } as unknown as Storage;
}

function makeTab(browser: LateBrowser) {
  const tab = new LateTab(browser);
  const engine = new PersistenceEngine({
    registry: createDomainRegistry(),
    storage: () => tab.storage,
    status: new StatusBoard(),
    cache: new QueryCache(),
    events: mitt<AppEvents>(),
    backup: new AutoBackup({ canWrite: () => 'detached', fs: {} as never, storage: () => tab.storage }),
    locks: () => null,
  });
  const memory = engine.loadAllDomains();
  for (const { id } of engine.registry.list()) {
    engine.registerDomainGetter(id, () => memory[id]);
    engine.registerDomainReceiver(id, (value) => {
      memory[id] = value;
    });
  }
  tab.heard = (key) => engine.takeOverForeignWrite(key);
  const edit = (id: string, value: unknown) => {
    memory[id] = value;
    engine.markDomainDirty(id);
  };
  return { engine, memory, edit, view: () => tab.view };
}

describe('tabs that see each other\'s writes late', () => {
  const idsIn = (text: string | null) => (JSON.parse(text!).data as { id: string }[]).map((s) => s.id).sort();

  it.each([
    ['A writes first', ['a', 'b']],
    ['B writes first', ['b', 'a']],
  ])('two tabs saving different chapters at once both end with both, in storage and in memory (%s)', (_order, order) => {
    const browser = new LateBrowser();
    const tabs = { a: makeTab(browser), b: makeTab(browser) };
    tabs.a.edit('chapters', [{ id: 'scene-a', title: 'A' }]);
    tabs.b.edit('chapters', [{ id: 'scene-b', title: 'B' }]);
    // Neither has been handed the other's write when it flushes.
    for (const name of order) expect(tabs[name as 'a' | 'b'].engine.flushNow().ok).toBe(true);
    for (let round = 0; round < 3; round += 1) {
      browser.deliver();
      tabs.a.engine.flushNow();
      tabs.b.engine.flushNow();
    }
    expect(idsIn(browser.stored(storageKeyFor('chapters')))).toEqual(['scene-a', 'scene-b']);
    for (const tab of [tabs.a, tabs.b]) {
      expect((tab.memory.chapters as { id: string }[]).map((s) => s.id).sort()).toEqual(['scene-a', 'scene-b']);
      expect(tab.engine.getDirtyDomains()).toEqual([]);
    }
    expect(Object.keys(localStorage).filter((k) => k.startsWith('quillstead:quarantine:conflict:'))).toEqual([]);
  });

  it('a tab that wrote twice before the other tab\'s blind write landed keeps both of its writes', () => {
    const browser = new LateBrowser();
    const a = makeTab(browser);
    const b = makeTab(browser);
    a.edit('chapters', [{ id: 'a-1' }]);
    a.engine.flushNow();
    a.edit('chapters', [{ id: 'a-1' }, { id: 'a-2' }]);
    a.engine.flushNow();
    b.edit('chapters', [{ id: 'b-1' }]);
    b.engine.flushNow();
    for (let round = 0; round < 3; round += 1) {
      browser.deliver();
      a.engine.flushNow();
      b.engine.flushNow();
    }
    expect(idsIn(browser.stored(storageKeyFor('chapters')))).toEqual(['a-1', 'a-2', 'b-1']);
    expect((b.memory.chapters as { id: string }[]).map((s) => s.id).sort()).toEqual(['a-1', 'a-2', 'b-1']);
  });

  it('a tab whose stored write was overwritten blind writes both again as soon as it hears of it', async () => {
    const browser = new LateBrowser();
    const a = makeTab(browser);
    const b = makeTab(browser);
    a.edit('chapters', [{ id: 'a-1' }]);
    a.engine.flushNow();
    b.edit('chapters', [{ id: 'b-1' }]);
    b.engine.flushNow();
    browser.deliver();
    await Promise.resolve();
    expect(idsIn(browser.stored(storageKeyFor('chapters')))).toEqual(['a-1', 'b-1']);
    a.engine.dispose();
    b.engine.dispose();
  });

  it('a write that folds in a blind write of the other tab merges from that write\'s parent: no conflict is kept', () => {
    const browser = new LateBrowser();
    const a = makeTab(browser);
    const b = makeTab(browser);
    a.edit('chapters', [{ id: 's-a', text: '0' }, { id: 's-b', text: '0' }]);
    a.engine.flushNow();
    browser.deliver();
    a.edit('chapters', [{ id: 's-a', text: '1' }, { id: 's-b', text: '0' }]);
    a.engine.flushNow();
    // B has not seen A's second write; A reads B's at once but hears of it only later.
    b.edit('chapters', [{ id: 's-a', text: '0' }, { id: 's-b', text: '1' }]);
    b.engine.flushNow();
    a.view().set(storageKeyFor('chapters'), browser.stored(storageKeyFor('chapters'))!);
    a.edit('chapters', [{ id: 's-a', text: '2' }, { id: 's-b', text: '0' }]);
    a.engine.flushNow();
    expect(JSON.parse(browser.stored(storageKeyFor('chapters'))!).data).toEqual([{ id: 's-a', text: '2' }, { id: 's-b', text: '1' }]);
    expect(Object.keys(localStorage).filter((k) => k.startsWith('quillstead:quarantine:conflict:'))).toEqual([]);
  });

  it('a write made after seeing the other tab\'s is taken over as it is, and nothing is written again', () => {
    const browser = new LateBrowser();
    const a = makeTab(browser);
    const b = makeTab(browser);
    a.edit('codex', [{ id: 'k1' }]);
    a.engine.flushNow();
    browser.deliver();
    b.edit('codex', [...(b.memory.codex as unknown[]), { id: 'k2' }]);
    b.engine.flushNow();
    browser.deliver();
    expect(a.memory.codex).toEqual([{ id: 'k1' }, { id: 'k2' }]);
    expect(a.engine.getDirtyDomains()).toEqual([]);
  });
});

describe('the flush lock', () => {
  it('every flush runs under the one lock of the origin', async () => {
    const names: string[] = [];
    const locks = { request: vi.fn(async (name: string, _o: unknown, run: () => unknown) => (names.push(name), run())) };
    const engine = new PersistenceEngine({ registry: createDomainRegistry(), status: new StatusBoard(), cache: new QueryCache(), events: mitt<AppEvents>(), locks: () => locks as never,
      backup: new AutoBackup({ canWrite: () => 'detached', fs: {} as never, storage: () => localStorage }) });
    engine.loadAllDomains();
    engine.registerDomainGetter('acts', () => [{ id: 'a1' }]);
    engine.markDomainDirty('acts');
    expect((await engine.flushDirtyDomains()).ok).toBe(true);
    expect(names).toEqual(['quillstead:persistence:flush']);
    expect(stored('acts')).toEqual([{ id: 'a1' }]);
  });

  it('a lock another window never lets go of is waited for 3000 ms, then the write goes ahead', async () => {
    vi.useFakeTimers();
    const locks = {
      request: (_name: string, options: { signal: AbortSignal }) =>
        new Promise((_resolve, reject) => options.signal.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')))),
    };
    const engine = new PersistenceEngine({ registry: createDomainRegistry(), status: new StatusBoard(), cache: new QueryCache(), events: mitt<AppEvents>(), locks: () => locks as never,
      backup: new AutoBackup({ canWrite: () => 'detached', fs: {} as never, storage: () => localStorage }) });
    engine.loadAllDomains();
    engine.registerDomainGetter('acts', () => [{ id: 'a2' }]);
    engine.markDomainDirty('acts');
    const result = engine.flushDirtyDomains();
    await vi.advanceTimersByTimeAsync(2999);
    expect(stored('acts')).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect((await result).ok).toBe(true);
    expect(stored('acts')).toEqual([{ id: 'a2' }]);
  });

  it('a page being unloaded writes at once, without waiting for a lock it would never be granted', () => {
    const locks = { request: vi.fn(() => new Promise(() => {})) };
    const engine = new PersistenceEngine({ registry: createDomainRegistry(), status: new StatusBoard(), cache: new QueryCache(), events: mitt<AppEvents>(), locks: () => locks as never,
      backup: new AutoBackup({ canWrite: () => 'detached', fs: {} as never, storage: () => localStorage }) });
    engine.loadAllDomains();
    engine.registerDomainGetter('acts', () => [{ id: 'a3' }]);
    engine.installFlushTriggers(window);
    engine.markDomainDirty('acts');
    window.dispatchEvent(new Event('pagehide'));
    expect(stored('acts')).toEqual([{ id: 'a3' }]);
    expect(engine.getDirtyDomains()).toEqual([]);
    engine.dispose();
  });
});

describe('a domain whose unreadable text could not be kept aside', () => {
  it('is never written until a copy is kept; the other domains still are, and the status says "error"', async () => {
    const raw = '{"schemaVersion":1,"data":[{"id":"c1","name":"Ma';
    localStorage.setItem(storageKeyFor('codex'), raw);
    let full = true;
    setItem.mockImplementation(function (this: Storage, key: string, value: string) {
      if (full && key.startsWith('quillstead:quarantine:')) throw new DOMException('full', 'QuotaExceededError');
      return realSetItem.call(this, key, value);
    });
    const { engine, edit, status } = makeWindow();
    expect(engine.domainsNotKeptAside()).toEqual(['codex']);
    edit('codex', [{ id: 'new' }]);
    edit('acts', [{ id: 'a1' }]);
    const result = await engine.flushDirtyDomains();
    expect(result.ok).toBe(false);
    expect(result.written).toEqual(['acts']);
    expect(localStorage.getItem(storageKeyFor('codex'))).toBe(raw);
    expect(stored('acts')).toEqual([{ id: 'a1' }]);
    expect(status.current).toBe('error');
    expect(engine.getDirtyDomains()).toEqual(['codex']);

    full = false;
    expect((await engine.flushDirtyDomains()).ok).toBe(true);
    const kept = Object.keys(localStorage).find((k) => k.startsWith('quillstead:quarantine:domain:codex:'))!;
    expect(localStorage.getItem(kept)).toBe(raw);
    expect(stored('codex')).toEqual([{ id: 'new' }]);
    expect(engine.domainsNotKeptAside()).toEqual([]);
    expect(status.current).toBe('saved');
  });
});
