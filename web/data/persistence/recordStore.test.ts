// The domains stored one key per record (the scene texts, the scenes'
// metadata), through the engine: what a flush writes, the migration from the
// whole-list key, the list's order, two windows on one store, restores and
// unreadable record keys.
import mitt from 'mitt';
import type { AppEvents } from '../events';
import { QueryCache } from '../queryCache';
import { AutoBackup } from './autoBackup';
import { createDomainRegistry, storageKeyFor } from './domains';
import { PersistenceEngine } from './engine';
import { JOURNAL_KEY } from './journal';
import { listQuarantined } from './quarantine';
import { StatusBoard } from './status';
import { readDomain } from './storedDomains';

const DOMAIN = 'scene-records';
const OLD_KEY = storageKeyFor(DOMAIN);
const keyOf = (id: string) => `${OLD_KEY}/${id}`;

type Rec = { id: string; content: string };
const records = (n: number): Rec[] => Array.from({ length: n }, (_, i) => ({ id: `s${i}`, content: `text of scene ${i}` }));
/** Scenes' metadata as the data functions keep it, about 300 characters each. */
const sceneMetadata = (n: number) =>
  Array.from({ length: n }, (_, i) => ({
    id: `s${i}`, chapterId: `chapter-${Math.floor(i / 5)}`, title: `Scene ${i + 1}`, status: 'draft', wordCount: 1000 + i, pov: 'Ann',
    act: 1, tags: ['night', 'harbour'], tension: 20, synopsis: `What happens in scene ${i + 1}: `.padEnd(120, '.'), order: i % 5,
  }));
const oldEnvelope = (data: unknown) => JSON.stringify({ schemaVersion: 1, savedAt: '2025-01-01T00:00:00.000Z', data });

/** A Map-backed store that logs its writes and can fail every write after the first `failAfter`, or only the write `failOnce`. */
class TestStorage implements Storage {
  readonly items = new Map<string, string>();
  writes: { key: string; chars: number }[] = [];
  removed: string[] = [];
  failAfter = Infinity;
  failOnce = -1;
  /** Room for this many characters of keys and values, as a browser's quota. */
  quotaChars = Infinity;
  get length() {
    return this.items.size;
  }
  key(i: number) {
    return [...this.items.keys()][i] ?? null;
  }
  getItem(key: string) {
    return this.items.get(key) ?? null;
  }
  setItem(key: string, value: string) {
    if (this.writes.length >= this.failAfter) throw new DOMException('full', 'QuotaExceededError');
    const used = [...this.items].reduce((n, [k, v]) => n + k.length + v.length, 0) - (this.items.has(key) ? key.length + this.items.get(key)!.length : 0);
    if (used + key.length + String(value).length > this.quotaChars) throw new DOMException('full', 'QuotaExceededError');
    if (this.writes.length === this.failOnce) {
      this.failOnce = -1;
      throw new DOMException('full', 'QuotaExceededError');
    }
    this.writes.push({ key, chars: value.length });
    this.items.set(key, String(value));
  }
  removeItem(key: string) {
    this.removed.push(key);
    this.items.delete(key);
  }
  clear() {
    this.items.clear();
  }
  forget() {
    this.writes = [];
    this.removed = [];
  }
  recordKeys(domain = DOMAIN) {
    return [...this.items.keys()].filter((k) => k.startsWith(`${storageKeyFor(domain)}/`)).sort();
  }
}

/** One window over `storage`, the records of `domain` (the scene texts unless said) in `memory`. */
function openWindow(storage: TestStorage, domain = DOMAIN) {
  const engine = new PersistenceEngine({
    registry: createDomainRegistry(),
    storage: () => storage,
    status: new StatusBoard(),
    cache: new QueryCache(),
    events: mitt<AppEvents>(),
    locks: () => null,
    backup: new AutoBackup({ canWrite: () => 'detached', fs: {} as never, storage: () => storage }),
  });
  const memory = engine.loadAllDomains();
  for (const { id } of engine.registry.list()) {
    engine.registerDomainGetter(id, () => memory[id]);
    engine.registerDomainReceiver(id, (value) => (memory[id] = value));
  }
  const texts = () => memory[domain] as Rec[];
  const edit = (next: Rec[]) => {
    memory[domain] = next;
    engine.markDomainDirty(domain);
  };
  /** Replaces one record by a new object, as the data functions do. */
  const change = (id: string, content: string) => edit(texts().map((r) => (r.id === id ? { ...r, content } : r)));
  const hear = (keys: string[]) => keys.forEach((key) => engine.takeOverForeignWrite(key));
  return { engine, memory, texts, edit, change, hear };
}

const storedList = (storage: Storage, domain = DOMAIN) => {
  const found = readDomain(createDomainRegistry().get(domain)!, storage);
  return found.kind === 'ok' ? (found.value as Rec[]) : found.kind;
};

/** The keys another window changed since `storage.forget()`: what its storage events would name. */
const changedKeys = (storage: TestStorage) => [...new Set([...storage.writes.map((w) => w.key), ...storage.removed])].filter((k) => k.startsWith(`${OLD_KEY}/`));

beforeEach(() => {
  localStorage.clear();
  for (const method of ['debug', 'info', 'warn', 'error'] as const) vi.spyOn(console, method).mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe('a flush of the scene texts', () => {
  it('writes the one record that changed of 200, about its own size, and nothing else grows', async () => {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(200)));
    const w = openWindow(storage);
    storage.forget();
    w.change('s7', 'a new sentence');
    expect((await w.engine.flushDirtyDomains()).ok).toBe(true);
    const recordWrites = storage.writes.filter((x) => x.key !== JOURNAL_KEY);
    expect(recordWrites.map((x) => x.key)).toEqual([keyOf('s7')]);
    expect(recordWrites[0].chars).toBeLessThan(JSON.stringify({ id: 's7', content: 'a new sentence' }).length + 200);
    expect(storage.removed.filter((k) => k !== JOURNAL_KEY)).toEqual([]);
  });

  it.each([
    ['the same object', (w: ReturnType<typeof openWindow>) => w.edit([...w.texts()])],
    ['an equal copy', (w: ReturnType<typeof openWindow>) => w.edit(w.texts().map((r) => ({ ...r })))],
  ])('writes no record when memory holds %s of each', async (_name, touch) => {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(5)));
    const w = openWindow(storage);
    storage.forget();
    touch(w);
    await w.engine.flushDirtyDomains();
    expect(storage.writes.filter((x) => x.key !== JOURNAL_KEY)).toEqual([]);
  });

  it('removes the key of a deleted record and keeps the order of the others', async () => {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(4)));
    const w = openWindow(storage);
    storage.forget();
    w.edit(w.texts().filter((r) => r.id !== 's1'));
    await w.engine.flushDirtyDomains();
    expect(storage.removed.filter((k) => k !== JOURNAL_KEY)).toEqual([keyOf('s1')]);
    w.edit([...w.texts(), { id: 'new', content: 'n' }]);
    await w.engine.flushDirtyDomains();
    expect((storedList(storage) as Rec[]).map((r) => r.id)).toEqual(['s0', 's2', 's3', 'new']);
  });
});

describe.each([
  ['scene-records', (n: number) => records(n), (r: Rec) => ({ ...r, content: r.content.repeat(200) })],
  ['scenes', (n: number) => sceneMetadata(n), (r: Rec) => ({ ...r, synopsis: 'a long synopsis '.repeat(200) })],
] as const)('the migration of %s from the whole-list key', (domain, list20, big) => {
  const oldKey = storageKeyFor(domain);

  it.each([0, 1, 7, 19, 20])('cut short after %i record writes loses nothing and finishes at the next start', (n) => {
    const storage = new TestStorage();
    const list = list20(20);
    storage.setItem(oldKey, oldEnvelope(list));
    storage.forget();
    storage.failAfter = n;
    // The first start still sees every record, whatever it managed to write.
    expect(openWindow(storage, domain).texts()).toEqual(list);
    expect(storage.recordKeys(domain)).toHaveLength(n);
    storage.failAfter = Infinity;
    const next = openWindow(storage, domain);
    expect(next.texts()).toEqual(list);
    expect(storage.recordKeys(domain)).toHaveLength(20);
    expect(storage.getItem(oldKey)).toBeNull();
    expect(storedList(storage, domain)).toEqual(list);
  });

  it('short of room for both copies, shrinks the old key as it goes and keeps every record in its place', () => {
    const storage = new TestStorage();
    const list = (list20(20) as Rec[]).map(big);
    storage.setItem(oldKey, oldEnvelope(list));
    // Room for the old list and a third of it again, not for two copies.
    storage.quotaChars = Math.round(storage.getItem(oldKey)!.length * 1.35);
    expect(openWindow(storage, domain).texts()).toEqual(list);
    expect(storage.getItem(oldKey)).toBeNull();
    expect(storage.recordKeys(domain)).toHaveLength(20);
    expect(openWindow(storage, domain).texts()).toEqual(list);
  });
});

describe("the list's order", () => {
  const ids = (list: { id: string }[]) => list.map((r) => r.id);
  const written = (storage: TestStorage) => storage.writes.filter((x) => x.key !== JOURNAL_KEY).map((x) => x.key);

  it('a change of the scenes\' own order within a chapter writes those scenes and loads the same after a restart', async () => {
    const storage = new TestStorage();
    storage.setItem(storageKeyFor('scenes'), oldEnvelope(sceneMetadata(10)));
    const w = openWindow(storage, 'scenes');
    storage.forget();
    // As dbReorderScenes does: each moved scene replaced by a copy with its new `order`.
    const reversed = ['s4', 's3', 's2', 's1', 's0'];
    w.edit((w.texts() as unknown as { id: string; order: number }[]).map((s) => (reversed.includes(s.id) ? { ...s, order: reversed.indexOf(s.id) } : s)) as unknown as Rec[]);
    await w.engine.flushDirtyDomains();
    expect(written(storage).sort()).toEqual(['s0', 's1', 's3', 's4'].map((id) => `${storageKeyFor('scenes')}/${id}`));
    expect(openWindow(storage, 'scenes').texts()).toEqual(w.texts());
  });

  it.each([
    ['moved forward', ['s0', 's3', 's1', 's2', 's4', 's5'], 1],
    ['moved to the front', ['s5', 's0', 's1', 's2', 's3', 's4'], 1],
    ['moved to the end', ['s1', 's2', 's3', 's4', 's5', 's0'], 1],
    ['reversed', ['s5', 's4', 's3', 's2', 's1', 's0'], 5],
  ])('records %s in the list, unchanged otherwise, load in that order, rewriting the fewest', async (_name, order, writes) => {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(6)));
    const w = openWindow(storage);
    storage.forget();
    w.edit(order.map((id) => w.texts().find((r) => r.id === id)!));
    await w.engine.flushDirtyDomains();
    expect(written(storage)).toHaveLength(writes);
    expect(ids(openWindow(storage).texts())).toEqual(order);
    expect(ids(storedList(storage) as Rec[])).toEqual(order);
  });

  it('a record moved again and again to one place keeps the order, however many moves', async () => {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(3)));
    const w = openWindow(storage);
    // Each time the last record goes between the first two: the places between them run out and the list is numbered afresh.
    for (let n = 0; n < 80; n += 1) {
      const [a, b, c] = w.texts();
      w.edit([a, c, b]);
      await w.engine.flushDirtyDomains();
      expect(ids(storedList(storage) as Rec[])).toEqual(ids(w.texts()));
    }
    expect(ids(openWindow(storage).texts())).toEqual(ids(w.texts()));
  });

  it('two windows that each add a record at once end with one order in memory and storage, and write no more', () => {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(2)));
    const a = openWindow(storage);
    const b = openWindow(storage);
    a.edit([...a.texts(), { id: 'from-a', content: 'A' }]);
    b.edit([...b.texts(), { id: 'from-b', content: 'B' }]);
    storage.forget();
    a.engine.flushNow();
    b.engine.flushNow();
    const keys = changedKeys(storage);
    a.hear(keys);
    b.hear(keys);
    expect(ids(a.texts())).toEqual(ids(storedList(storage) as Rec[]));
    expect(ids(b.texts())).toEqual(ids(a.texts()));
    storage.forget();
    a.change('s0', 'edited');
    a.engine.flushNow();
    b.hear(changedKeys(storage));
    b.change('s1', 'edited');
    b.engine.flushNow();
    expect(written(storage)).toEqual([keyOf('s0'), keyOf('s1')]);
    expect(ids(openWindow(storage).texts())).toEqual(ids(a.texts()));
  });
});

describe('the migration from the whole-list key', () => {
  it('takes a record present in both places from its own key', () => {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(3)));
    storage.failAfter = 1;
    openWindow(storage).engine.dispose();
    storage.failAfter = Infinity;
    // Written after the cut: the record's own key is newer than the old list.
    const w = openWindow(storage);
    w.change('s0', 'edited');
    w.engine.flushNow();
    storage.setItem(OLD_KEY, oldEnvelope(records(3)));
    expect(openWindow(storage).texts().map((r) => r.content)).toEqual(['edited', 'text of scene 1', 'text of scene 2']);
  });
});

describe('two windows on one store', () => {
  function twoWindows(n = 3) {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(n)));
    const a = openWindow(storage);
    const b = openWindow(storage);
    storage.forget();
    /** `from` flushes; the other window hears of every key it changed. */
    const flush = (from: typeof a, to: typeof a) => {
      storage.forget();
      expect(from.engine.flushNow().ok).toBe(true);
      to.hear(changedKeys(storage));
    };
    return { storage, a, b, flush };
  }
  const contents = (w: ReturnType<typeof openWindow>) => Object.fromEntries(w.texts().map((r) => [r.id, r.content]));

  it('each takes the records the other changed', () => {
    const { a, b, flush } = twoWindows();
    a.change('s0', 'A0');
    b.change('s1', 'B1');
    flush(a, b);
    flush(b, a);
    expect(contents(a)).toEqual({ s0: 'A0', s1: 'B1', s2: 'text of scene 2' });
    expect(contents(b)).toEqual(contents(a));
  });

  it.each([
    ['hears of it first', true],
    ['writes before hearing of it', false],
  ])('where both edited one record, the window that %s keeps its version and the other is kept aside', (_name, hearsFirst) => {
    const { storage, a, b, flush } = twoWindows();
    a.change('s0', 'A0');
    b.change('s0', 'B0');
    storage.forget();
    a.engine.flushNow();
    if (hearsFirst) b.hear(changedKeys(storage));
    flush(b, a);
    expect(contents(a).s0).toBe('B0');
    expect((storedList(storage) as Rec[])[0].content).toBe('B0');
    const conflicts = listQuarantined().filter((q) => q.label === `conflict:${DOMAIN}`);
    expect(conflicts.map((q) => JSON.parse(localStorage.getItem(q.key)!)[0].content)).toEqual(['A0']);
  });

  it.each([
    ['the deletion is written first', 'a'],
    ['the edit is written first', 'b'],
  ])('a record deleted in one and edited in the other survives when %s', (_name, first) => {
    const { storage, a, b, flush } = twoWindows();
    a.edit(a.texts().filter((r) => r.id !== 's2'));
    b.change('s2', 'B2');
    if (first === 'a') {
      flush(a, b);
      flush(b, a);
    } else {
      flush(b, a);
      flush(a, b);
    }
    for (const w of [a, b]) expect(contents(w).s2).toBe('B2');
    expect((storedList(storage) as Rec[]).find((r) => r.id === 's2')?.content).toBe('B2');
  });

  it('a record deleted in one window and untouched in the other goes from both', () => {
    const { storage, a, b, flush } = twoWindows();
    a.edit(a.texts().filter((r) => r.id !== 's1'));
    flush(a, b);
    expect(Object.keys(contents(b))).toEqual(['s0', 's2']);
    storage.forget();
    b.change('s0', 'B0');
    b.engine.flushNow();
    expect(storage.recordKeys()).toEqual([keyOf('s0'), keyOf('s2')]);
  });

  it("writes back its own record that another window overwrote without having seen it", () => {
    const { storage, a, b } = twoWindows();
    a.change('s0', 'A0');
    a.engine.flushNow();
    // B never heard of A's write: its write names B's older read as parent.
    b.change('s0', 'B0');
    const seen = storage.getItem(keyOf('s0'))!;
    storage.items.set(keyOf('s0'), seen.replace(/"parent":"[^"]*"|"parent":null/, '"parent":"elsewhere"').replace('A0', 'B0'));
    a.hear([keyOf('s0')]);
    // Written back at once: the writer was told A's text is stored.
    expect(contents(a).s0).toBe('A0');
    expect((storedList(storage) as Rec[])[0].content).toBe('A0');
    const conflicts = listQuarantined().filter((q) => q.label === `conflict:${DOMAIN}`);
    expect(conflicts.map((q) => JSON.parse(localStorage.getItem(q.key)!)[0].content)).toEqual(['B0']);
  });
});

describe('a store that swaps a key only over the text read', () => {
  it("keeps this window's record and the other window's, written between the read and the write, aside", async () => {
    const storage = new TestStorage() as TestStorage & { compareAndSetItem(key: string, expected: string | null, value: string): boolean };
    storage.setItem(OLD_KEY, oldEnvelope(records(2)));
    const w = openWindow(storage);
    let raced = false;
    storage.compareAndSetItem = (key, expected, value) => {
      // Another window writes the record just before this window's swap.
      if (!raced && key === keyOf('s0')) {
        raced = true;
        storage.setItem(key, storage.getItem(key)!.replace('text of scene 0', 'other window'));
      }
      if (storage.getItem(key) !== expected) return false;
      storage.setItem(key, value);
      return true;
    };
    w.change('s0', 'this window');
    expect((await w.engine.flushDirtyDomains()).ok).toBe(true);
    expect((storedList(storage) as Rec[])[0].content).toBe('this window');
    const conflicts = listQuarantined().filter((q) => q.label === `conflict:${DOMAIN}`);
    expect(conflicts.map((q) => JSON.parse(localStorage.getItem(q.key)!)[0].content)).toEqual(['other window']);
  });
});

describe('restoring the scene texts', () => {
  it('writes a key per record and removes the keys of records the backup lacks', () => {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(3)));
    const w = openWindow(storage);
    const backup = [{ id: 'x', content: 'restored' }, { id: 's1', content: 'restored 1' }];
    w.engine.restoreDomains([[DOMAIN, backup]]);
    expect(storedList(storage)).toEqual(backup);
    expect(storage.recordKeys()).toEqual([keyOf('s1'), keyOf('x')]);
  });

  it.each([
    ['a restore', (w: ReturnType<typeof openWindow>, value: Rec[]) => (async () => w.engine.restoreDomains([[DOMAIN, value], ['codex', [{ id: 'k' }]]]))()],
    ['a restore with progress', (w: ReturnType<typeof openWindow>, value: Rec[]) => w.engine.restoreDomainsWithProgress([[DOMAIN, value], ['codex', [{ id: 'k' }]]])],
  ])('%s that fails part way puts every key back as it was', async (_name, restore) => {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(4)));
    const w = openWindow(storage);
    const before = new Map(storage.items);
    storage.forget();
    // The journal, two records, then the third fails.
    storage.failOnce = 3;
    await expect(restore(w, [{ id: 'x', content: 'r' }, ...records(4).map((r) => ({ ...r, content: 'r' }))])).rejects.toThrow();
    before.delete(JOURNAL_KEY);
    storage.items.delete(JOURNAL_KEY);
    expect(storage.items).toEqual(before);
  });
});

describe('an unreadable record key', () => {
  it('is kept aside alone; the other records load and a backup reads the domain', () => {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(3)));
    openWindow(storage).engine.dispose();
    storage.items.set(keyOf('s1'), '{"schemaVersion":1,"data":{"id":');
    const w = openWindow(storage);
    expect(w.texts().map((r) => r.id)).toEqual(['s0', 's2']);
    expect(w.engine.domainsLoadedWithDefault()).toEqual([]);
    const kept = listQuarantined().filter((q) => q.label === `domain:${DOMAIN}/s1`);
    expect(kept.map((q) => localStorage.getItem(q.key))).toEqual(['{"schemaVersion":1,"data":{"id":']);
    expect((storedList(storage) as Rec[]).map((r) => r.id)).toEqual(['s0', 's2']);
  });

  it('that cannot be kept aside is never written over, and the other records are still written', async () => {
    const storage = new TestStorage();
    storage.setItem(OLD_KEY, oldEnvelope(records(2)));
    openWindow(storage).engine.dispose();
    storage.items.set(keyOf('s1'), 'garbage');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const w = openWindow(storage);
    w.edit([{ id: 's0', content: 'A' }, { id: 's1', content: 'a fresh s1' }]);
    const result = await w.engine.flushDirtyDomains();
    expect(result.ok).toBe(false);
    expect(storage.getItem(keyOf('s1'))).toBe('garbage');
    expect((JSON.parse(storage.getItem(keyOf('s0'))!) as { data: Rec }).data.content).toBe('A');
  });
});
