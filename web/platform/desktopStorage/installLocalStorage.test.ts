// The desktop program's localStorage script, run as the program runs it (the
// file's text evaluated as a plain script in a fresh window: a frame, with
// built-ins of its own) over a fake of the native object: the Storage
// semantics pages rely on, the read cache kept for one count of the store's
// change counter, and the `storage` events.
import source from './installLocalStorage.js?raw';

/** The program's store and its shared change counter, as the native object reaches them. */
class FakeStore {
  readonly values = new Map<string, string>();
  counter = 0;
  /** Whether the store has a shared counter; without one every read goes to the store. */
  counted = true;
  readonly calls: string[] = [];

  /** Another window's write: the store changes and the counter moves on. */
  writeElsewhere(key: string, value: string) {
    this.values.set(key, value);
    this.counter += 1;
  }

  /** The native object handed to the script. */
  native() {
    const store = this;
    const written = (changed: boolean) => {
      if (!changed || !store.counted) return -1;
      store.counter += 1;
      return store.counter - 1;
    };
    return {
      get(key: string) {
        store.calls.push(`get ${key}`);
        return store.values.has(key) ? (store.values.get(key) as string) : null;
      },
      set(key: string, value: string) {
        store.calls.push(`set ${key}`);
        const changed = store.values.get(key) !== value;
        store.values.set(key, value);
        return written(changed);
      },
      compareAndSet(key: string, expected: string | null, value: string) {
        store.calls.push(`compareAndSet ${key}`);
        if ((store.values.get(key) ?? null) !== expected) return -2;
        const changed = store.values.get(key) !== value;
        store.values.set(key, value);
        return written(changed);
      },
      remove(key: string) {
        store.calls.push(`remove ${key}`);
        return written(store.values.delete(key));
      },
      clear() {
        store.calls.push('clear');
        const changed = store.values.size > 0;
        store.values.clear();
        return written(changed);
      },
      key(index: number) {
        return [...store.values.keys()][index] ?? null;
      },
      length() {
        return store.values.size;
      },
      keys() {
        return [...store.values.keys()];
      },
      count() {
        return store.counted ? store.counter : -1;
      },
    };
  }

  reads() {
    return this.calls.filter((call) => call.startsWith('get '));
  }
}

type PageWindow = Window &
  typeof globalThis & {
    __qsLocalStorageChanged: (key: string | null, oldValue: string | null, newValue: string | null, url: string) => void;
  };

function freshWindow(): PageWindow {
  const frame = document.createElement('iframe');
  document.body.append(frame);
  return frame.contentWindow as PageWindow;
}

function pageWith(store: FakeStore) {
  const window = freshWindow();
  const install = window.eval(source) as (native: unknown) => void;
  install(store.native());
  return { window, localStorage: window.localStorage };
}

afterEach(() => document.body.replaceChildren());

describe('the desktop localStorage script', () => {
  it('is a plain script whose value is the installer', () => {
    expect(typeof freshWindow().eval(source)).toBe('function');
  });

  it('gets, sets, removes and clears as the Storage interface does', () => {
    const store = new FakeStore();
    const { localStorage } = pageWith(store);
    expect(localStorage.getItem('a')).toBeNull();
    localStorage.setItem('a', '1');
    localStorage.setItem('b', 2 as unknown as string);
    expect(localStorage.getItem('a')).toBe('1');
    expect(localStorage.getItem('b')).toBe('2');
    expect(store.values.get('b')).toBe('2');
    expect(localStorage.length).toBe(2);
    expect([localStorage.key(0), localStorage.key(1), localStorage.key(2)]).toEqual(['a', 'b', null]);
    expect(localStorage.key(2 ** 32 + 1)).toBe('b');
    localStorage.removeItem('a');
    expect(localStorage.getItem('a')).toBeNull();
    expect([...store.values.keys()]).toEqual(['b']);
    localStorage.clear();
    expect(localStorage.length).toBe(0);
    expect(store.values.size).toBe(0);
  });

  it('shows keys as properties, except names the object already has', () => {
    const store = new FakeStore();
    const { window, localStorage } = pageWith(store);
    const storage = localStorage as unknown as Record<string | symbol, unknown>;
    storage.title = 'Book';
    expect(store.values.get('title')).toBe('Book');
    expect(storage.title).toBe('Book');
    expect(storage.missing).toBeUndefined();
    expect(['title' in localStorage, 'missing' in localStorage, 'getItem' in localStorage]).toEqual([true, false, true]);
    localStorage.setItem('getItem', 'x');
    expect(typeof localStorage.getItem).toBe('function');
    expect(localStorage.getItem('getItem')).toBe('x');
    expect(Object.keys(localStorage)).toEqual(['title']);
    delete storage.title;
    expect(store.values.has('title')).toBe(false);
    Object.defineProperty(localStorage, 'd', { value: 4 });
    expect(store.values.get('d')).toBe('4');
    const symbol = Symbol('not a key');
    storage[symbol] = 'kept on the object';
    expect(storage[symbol]).toBe('kept on the object');
    expect(store.values.size).toBe(2);
    expect(localStorage instanceof window.Storage).toBe(true);
    expect(Object.getPrototypeOf(localStorage)).toBe(window.Storage.prototype);
  });

  it('refuses a foreign `this` and missing arguments as the standard does', () => {
    const { window, localStorage } = pageWith(new FakeStore());
    expect(() => localStorage.getItem.call({}, 'a')).toThrow(window.TypeError);
    expect(() => (localStorage.setItem as (key: string) => void)('only-key')).toThrow(window.TypeError);
    expect(() => (localStorage.getItem as unknown as () => void)()).toThrow('Not enough arguments');
  });

  it('reads each value from the store once while the counter stands still', () => {
    const store = new FakeStore();
    store.values.set('domain', 'v1');
    const { localStorage } = pageWith(store);
    for (let i = 0; i < 5; i++) expect(localStorage.getItem('domain')).toBe('v1');
    expect(store.reads()).toEqual(['get domain']);
  });

  it('reads again once another window has written', () => {
    const store = new FakeStore();
    store.values.set('domain', 'v1');
    const { localStorage } = pageWith(store);
    expect(localStorage.getItem('domain')).toBe('v1');
    store.writeElsewhere('domain', 'v2');
    expect(localStorage.getItem('domain')).toBe('v2');
    expect(store.reads()).toEqual(['get domain', 'get domain']);
  });

  it('keeps its own write in the cache when nobody wrote in between, and drops the cache when someone did', () => {
    const store = new FakeStore();
    store.values.set('other', 'o1');
    const { localStorage } = pageWith(store);
    localStorage.getItem('other');
    localStorage.setItem('mine', 'm1');
    expect(localStorage.getItem('mine')).toBe('m1');
    expect(localStorage.getItem('other')).toBe('o1');
    expect(store.reads()).toEqual(['get other']);

    // Another window's write lands between this page's read and its write:
    // the counter the write answers is not the one the cache was good for.
    store.writeElsewhere('other', 'o2');
    localStorage.setItem('mine', 'm2');
    expect(localStorage.getItem('other')).toBe('o2');
    expect(localStorage.getItem('mine')).toBe('m2');
    expect(store.reads()).toEqual(['get other', 'get other', 'get mine']);
  });

  it('writes by compare-and-set only over the value it expects, and reads afresh after a miss', () => {
    const store = new FakeStore();
    store.values.set('domain', 'v1');
    const { localStorage } = pageWith(store);
    const swap = (expected: string | null, value: string) =>
      (localStorage as Storage & { compareAndSetItem(k: string, e: string | null, v: string): boolean }).compareAndSetItem('domain', expected, value);
    expect(localStorage.getItem('domain')).toBe('v1');
    expect(swap('v1', 'mine')).toBe(true);
    expect(localStorage.getItem('domain')).toBe('mine');
    expect(store.reads()).toEqual(['get domain']);

    // Another window wrote after this page's read: the page's write is refused, not laid over it.
    store.writeElsewhere('domain', 'theirs');
    expect(swap('mine', 'mine again')).toBe(false);
    expect(store.values.get('domain')).toBe('theirs');
    expect(localStorage.getItem('domain')).toBe('theirs');
    expect(swap(null, 'new')).toBe(false);
    expect(swap('theirs', 'merged')).toBe(true);
    expect(store.values.get('domain')).toBe('merged');
    expect('compareAndSetItem' in localStorage && Object.keys(localStorage)).toEqual(['domain']);
  });

  it('caches nothing when the store has no counter', () => {
    const store = new FakeStore();
    store.counted = false;
    store.values.set('domain', 'v1');
    const { localStorage } = pageWith(store);
    localStorage.getItem('domain');
    localStorage.getItem('domain');
    localStorage.setItem('domain', 'v2');
    expect(localStorage.getItem('domain')).toBe('v2');
    expect(store.reads()).toEqual(['get domain', 'get domain', 'get domain']);
  });

  it('lets go of a removed key instead of remembering it as absent', () => {
    const store = new FakeStore();
    const { localStorage } = pageWith(store);
    localStorage.getItem('first');
    store.calls.length = 0;
    localStorage.setItem('log:1', 'update');
    localStorage.removeItem('log:1');
    expect(localStorage.getItem('log:1')).toBeNull();
    // Not answered from the cache: the removed key left it.
    expect(store.reads()).toEqual(['get log:1']);
  });

  it('holds at most its budget of keys and values, letting the oldest go first', () => {
    const store = new FakeStore();
    const { localStorage } = pageWith(store);
    const big = 'x'.repeat(1024 * 1024);
    localStorage.getItem('first');
    store.calls.length = 0;
    for (let i = 0; i < 6; i++) localStorage.setItem(`big:${i}`, big);
    expect(localStorage.getItem('big:5')).toBe(big);
    expect(store.reads()).toEqual([]);
    expect(localStorage.getItem('big:0')).toBe(big);
    expect(store.reads()).toEqual(['get big:0']);
    // A value larger than the whole budget is read from the store each time.
    const huge = 'y'.repeat(5 * 1024 * 1024);
    localStorage.setItem('huge', huge);
    expect(localStorage.getItem('huge')).toBe(huge);
    expect(store.reads()).toEqual(['get big:0', 'get huge']);
  });

  it('forgets what it read when the store is cleared', () => {
    const store = new FakeStore();
    store.values.set('a', '1');
    const { localStorage } = pageWith(store);
    localStorage.getItem('a');
    localStorage.clear();
    expect(localStorage.getItem('a')).toBeNull();
    expect(store.reads()).toEqual(['get a', 'get a']);
  });

  it('fires storage events for other windows\' changes, with our object as the storage area', () => {
    const { window, localStorage } = pageWith(new FakeStore());
    const heard: unknown[] = [];
    window.addEventListener('storage', (event) => {
      heard.push({ key: event.key, oldValue: event.oldValue, newValue: event.newValue, url: event.url, area: event.storageArea === localStorage, type: event.constructor.name });
    });
    window.__qsLocalStorageChanged('k', null, 'new', 'app://quillstead/?second');
    window.__qsLocalStorageChanged(null, null, null, 'app://quillstead/?second');
    expect(heard).toEqual([
      { key: 'k', oldValue: null, newValue: 'new', url: 'app://quillstead/?second', area: true, type: 'StorageEvent' },
      { key: null, oldValue: null, newValue: null, url: 'app://quillstead/?second', area: true, type: 'StorageEvent' },
    ]);
  });

  it('keeps working when the page replaces the built-ins it uses', () => {
    const store = new FakeStore();
    const { window, localStorage } = pageWith(store);
    window.Map.prototype.get = () => 'forged';
    window.Map.prototype.set = function set() {
      return this;
    };
    window.Reflect.has = () => false;
    localStorage.setItem('a', 'real');
    expect(localStorage.getItem('a')).toBe('real');
    expect('getItem' in localStorage).toBe(true);
  });
});
